/*
 * Turns a ball look into a template for a textured sphere. TemplateFor loads the skin's look and
 * passes it to the second overload, which has Paint colour a texture pixel by pixel, asking
 * SecondaryAt which of the two colours covers each point. Finished templates are kept in one map
 * under the name they were built for, and they share a single sphere mesh.
 */
#include "content/BallSkins.h"

#include <algorithm>
#include <cmath>

#include "economy/SkinSettings.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace sb {
namespace {

// Always rounds down, so negative input wraps as well: -0.25 gives 0.75.
float Fract(float v) {
    return v - std::floor(v);
}

// Which of the look's two colours covers the point `n` of the unit sphere at texture (u, v).
bool SecondaryAt(const BallLook& look, float u, float v, Vector3 n) {
    const float count = static_cast<float>(look.PatternCount);
    switch (look.Pattern) {
        case BallPattern::Solid:
            return false;
        case BallPattern::Stripes:
            // With a count of 3, v is cut into 6 bands numbered 0 to 5, and the odd ones take the
            // second colour, three of each.
            return static_cast<int>(std::floor(v * count * 2)) % 2 == 1;
        case BallPattern::Rings:  // about the travel axis (z)
            return static_cast<int>(std::floor((n.z + 1) * 0.5f * count * 2)) % 2 == 1;
        case BallPattern::Dots: {
            // PatternCount spots spread over the sphere on a golden-angle spiral.
            const float golden = kPi * (3.0f - std::sqrt(5.0f));
            // Spots shrink as their number grows: 3 spots have radius 0.9 / 2 = 0.45, measured as
            // a straight line between points of the unit sphere.
            const float radius = 0.9f / std::sqrt(count + 1.0f);
            for (int i = 0; i < look.PatternCount; ++i) {
                // Spaces the centres evenly in height and off the poles: 4 spots lie at 0.75,
                // 0.25, -0.25 and -0.75.
                const float y = 1 - (float(i) + 0.5f) / count * 2;
                // The clamp keeps a rounding error from giving sqrt a negative number.
                const float r = std::sqrt(std::max(0.0f, 1 - y * y));
                const Vector3 c{r * std::cos(golden * float(i)), y, r * std::sin(golden * float(i))};
                if ((n - c).Length() < radius) return true;
            }
            return false;
        }
        case BallPattern::Checker:
            // There are twice as many columns as rows because u runs a full circle and v only
            // half. The even number of columns also keeps the colours alternating across the
            // texture's seam.
            return (static_cast<int>(std::floor(u * count * 2)) + static_cast<int>(std::floor(v * count))) %
                       2 ==
                   1;
        case BallPattern::Split:
            return n.x > 0;
        case BallPattern::Spiral:
            // The count is whole, so the arms meet at the seam where u wraps. From pole to pole
            // the phase moves by 1.5, which turns 3 arms by half a circle.
            return Fract(u * count + v * 1.5f) < 0.5f;
    }
    return false;
}

// A t of 0 gives a and 1 gives b. Alpha is always 1, so a look's own alpha is dropped.
Color Mix(Color a, Color b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1);
}

}  // namespace

// The database is held weakly, so it can be gone by the time a skin is asked for.
BallSkins::BallSkins(std::weak_ptr<AssetDatabase> assets) : assets_(std::move(assets)) {
    sphere_ = MakeSphere(
        {.radius = kRadius, .segments = 32, .rings = 20, .squashHeight = 0.62f, .stretchHeight = 1.35f});
}

TexturePtr BallSkins::Paint(const BallLook& look, const std::string& name) {
    auto texture = std::make_shared<Texture>(name, kTextureWidth, kTextureHeight);
    // Glow lifts both colours toward white; a solid ball takes a touch of the second colour as shading.
    const Color primary = Mix(look.PrimaryColor, Color::White(), look.Glow * 0.35f);
    const Color secondary = Mix(look.SecondaryColor, Color::White(), look.Glow * 0.35f);
    for (int y = 0; y < kTextureHeight; ++y)
        for (int x = 0; x < kTextureWidth; ++x) {
            // Samples pixel centres, so u and v stay strictly between 0 and 1 and the band numbers
            // stay in range.
            const float u = (float(x) + 0.5f) / kTextureWidth;
            const float v = (float(y) + 0.5f) / kTextureHeight;
            // v = 0 is the bottom pole (theta is pi, y is -1) and v = 1 the top. These directions
            // have to agree with the sphere's texture coordinates.
            const float theta = kPi * (1 - v), phi = 2 * kPi * u;
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            Color c = SecondaryAt(look, u, v, n) ? secondary : primary;
            // Replaces the plain primary: the second colour's share falls from about 25% at the
            // bottom to about 0 at the top.
            if (look.Pattern == BallPattern::Solid) c = Mix(primary, secondary, 0.25f * (1 - v));
            texture->SetPixel(x, y, c);
        }
    return texture;
}

TemplatePtr BallSkins::TemplateFor(const BallLook& look, const std::string& name) {
    // The name alone is the key. A second call with the same name and a different look gets the
    // first template back.
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    MaterialPtr material = Material::Create("Skin/" + name, ShaderKind::Lit);
    material->SetMainColor(Color::White());
    material->SetMainTexture(Paint(look, name));
    // A local copy lets the lambda capture the mesh and material without this, so the template
    // does not depend on this object's lifetime.
    MeshPtr sphere = sphere_;
    TemplatePtr t = MakeTemplate("Skin/" + name, [sphere, material](GameObject& root) {
        GameObject& body = root.GetWorld().CreateObject("Sphere", &root.GetTransform());
        // Raised by its radius, so the ball rests on the root's origin instead of being centred on
        // it.
        body.GetTransform().SetLocalPosition({0, kRadius, 0});
        body.Add<SkinnedMeshRenderer>(sphere).SetMaterial(material);
    });
    templates_.emplace(name, t);
    return t;
}

TemplatePtr BallSkins::TemplateFor(const SkinSettings& skin) {
    const std::string path = skin.SkinPrefab.Path();
    // Looked up before loading, so a known skin needs neither the database nor another read.
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    // Stays at its white defaults when loading fails. That result is stored under the path too, so
    // later calls return the white ball without trying again.
    BallLook look;
    std::shared_ptr<AssetDatabase> assets = assets_.lock();
    if (!assets) {
        Log::Error("ball skins: no asset database for " + path);
    } else if (auto loaded = assets->Load<BallLook>(skin.SkinPrefab); !loaded) {
        Log::Error("ball skins: " + loaded.Error().Message() + "; the skin is drawn plain white");
    } else {
        look = *loaded.Value();
    }
    return TemplateFor(look, path);
}

}  // namespace sb
