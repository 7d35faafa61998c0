/*
 * Turns asset paths into shared meshes, textures and materials, making each one on first use and
 * handing out the same object from a map afterwards. Style is the widest entry: it loads a style,
 * resolves its meshes and materials and binds them to it, while Material in turn resolves its
 * texture. Failures go through Report and yield null. They are not put in the maps, so a failed
 * path is tried again on the next request but logged only once.
 */
#include "content/TrackResources.h"

#include <algorithm>
#include <cmath>

#include "content/GeneratedNames.h"
#include "content/MaterialDescription.h"
#include "content/effects/EffectMaterials.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/StyleSettings.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/render/MeshShapes.h"

namespace sb {
namespace {

// Only corner radius and segment count vary. A name matching no branch gets the last shape's
// values, so a new entry in kPlatformShapes needs its own branch here. The last radius, 0.5, is
// half the platform's length of 1.
SlabSettings ShapeSettings(std::string_view shape) {
    SlabSettings s;
    s.width = TrackResources::kPlatformWidth;
    s.length = TrackResources::kPlatformLength;
    s.thickness = TrackResources::kPlatformThickness;
    s.lineWidth = 0.12f;
    s.edgeWidth = 0.07f;
    if (shape == "Slab") {
        s.cornerRadius = 0.04f;
        s.cornerSegments = 1;
    } else if (shape == "Rounded") {
        s.cornerRadius = 0.22f;
        s.cornerSegments = 5;
    } else if (shape == "Bevel") {
        s.cornerRadius = 0.2f;
        s.cornerSegments = 1;
    } else {  // Pill
        s.cornerRadius = 0.5f;
        s.cornerSegments = 8;
    }
    return s;
}

// Four colours across, at u = 0, 0.25, 0.5 and 0.75, blending smoothly into each other (and from the
// last back to the first), each column shaded from the centre row out. A material samples a narrow
// strip at its offset, so moving the offset by 0.25 blends one colour into the next.
TexturePtr MakeColorStrips() {
    constexpr int kW = 128, kH = 16;
    const Color keys[4] = {
        {1.0f, 1.0f, 1.0f, 1}, {0.62f, 0.92f, 1.0f, 1}, {1.0f, 0.7f, 0.86f, 1}, {0.8f, 1.0f, 0.64f, 1}};
    auto texture = std::make_shared<sb::Texture>("ColorStrips", kW, kH);
    for (int x = 0; x < kW; ++x) {
        // u runs over 0..4, one unit per key colour, taken at pixel centres: column 32 gives 32.5
        // / 128 * 4 = 1.016, just past the second key.
        const float u = (float(x) + 0.5f) / float(kW) * 4.0f;
        const int i = static_cast<int>(u) % 4;
        const float f = u - std::floor(u);
        // Smoothstep is flat near each key, so a strip 0.02 wide starting on a key reaches only f
        // = 0.08 and w of about 0.018, close to a single colour.
        const float w = f * f * (3 - 2 * f);
        const Color a = keys[i], b = keys[(i + 1) % 4];
        const Color band(a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w, 1);
        for (int y = 0; y < kH; ++y) {
            const float v = (float(y) + 0.5f) / float(kH);
            // Brightness goes from about 0.82 at the outer rows to nearly 1 in the middle.
            const float shade = 0.82f + 0.18f * std::sin(v * 3.14159265f);
            texture->SetPixel(x, y, Color(band.r * shade, band.g * shade, band.b * shade, 1));
        }
    }
    return texture;
}

// A long thin glow: bright along the middle row, fading to the ends and the edges.
TexturePtr MakeStreak() {
    constexpr int kW = 128, kH = 16;
    auto texture = std::make_shared<sb::Texture>("Streak", kW, kH, Color::Clear());
    texture->SetWrap(TextureWrap::Clamp);
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y) {
            const float u = (float(x) + 0.5f) / float(kW) * 2 - 1;
            const float v = (float(y) + 0.5f) / float(kH) * 2 - 1;
            // Squaring narrows the glow: halfway along the middle row alpha is 0.75 squared, about
            // 0.56, and halfway up the middle column 0.5 squared, 0.25.
            const float a = std::max(0.0f, 1 - u * u) * std::max(0.0f, 1 - std::fabs(v));
            texture->SetPixel(x, y, Color::White().WithAlpha(a * a));
        }
    return texture;
}

ShaderKind KindOf(MaterialShader shader) {
    switch (shader) {
        case MaterialShader::Lit:
            return ShaderKind::Lit;
        case MaterialShader::Unlit:
            return ShaderKind::Unlit;
        case MaterialShader::Transparent:
            return ShaderKind::Transparent;
        case MaterialShader::Additive:
            return ShaderKind::Additive;
        case MaterialShader::SkyGradient:
            return ShaderKind::SkyGradient;
    }
    return ShaderKind::Lit;
}

}  // namespace

void TrackResources::Report(const std::string& what) {
    // The whole message is the key: two failures with the same text give one log line.
    if (reported_.insert(what).second) Log::Error("track content: " + what);
}

MeshPtr TrackResources::Mesh(const AssetRef& ref) {
    if (auto it = meshes_.find(ref.Path()); it != meshes_.end()) return it->second;
    std::string_view path = ref.Path();
    if (path.starts_with(generated::kMeshPrefix)) {
        std::string_view rest = path.substr(generated::kMeshPrefix.size());
        for (std::string_view shape : generated::kPlatformShapes) {
            // The slash must follow the shape name directly, so a shape whose name begins
            // another's is not taken for it; the size test keeps the index in range.
            if (!rest.starts_with(shape) || rest.size() <= shape.size() || rest[shape.size()] != '/')
                continue;
            const std::string_view part = rest.substr(shape.size() + 1);
            // One slab yields all three parts, so all are stored at once and a later request for
            // another part is served from the map.
            const SlabMeshes slab = MakeRoundedSlab(ShapeSettings(shape));
            const std::string prefix = std::string(generated::kMeshPrefix) + std::string(shape) + "/";
            meshes_[prefix + "Base"] = slab.base;
            meshes_[prefix + "Line"] = slab.line;
            meshes_[prefix + "Edge"] = slab.edge;
            if (auto it = meshes_.find(path); it != meshes_.end()) return it->second;
            Report("no platform part \"" + std::string(part) + "\" in " + ref.Path());
            return nullptr;
        }
    }
    Report("no generated mesh " + ref.Path());
    return nullptr;
}

TexturePtr TrackResources::Texture(const AssetRef& ref) {
    if (ref.Empty()) return nullptr;
    if (auto it = textures_.find(ref.Path()); it != textures_.end()) return it->second;
    TexturePtr t;
    if (ref.Path() == "Textures/ColorStrips")
        t = MakeColorStrips();
    else if (ref.Path() == "Textures/SoftDot")
        t = MakeSoftDotTexture(64);
    else if (ref.Path() == "Textures/Streak")
        t = MakeStreak();
    else if (ref.Path() == "Textures/Sparkle")
        t = MakeSparkleTexture(64);
    if (!t) {
        Report("no generated texture " + ref.Path());
        return nullptr;
    }
    textures_[ref.Path()] = t;
    return t;
}

MaterialPtr TrackResources::Material(const AssetRef& ref) {
    if (ref.Empty()) return nullptr;
    if (auto it = materials_.find(ref.Path()); it != materials_.end()) return it->second;
    auto loaded = assets_->Load<MaterialDescription>(ref);
    if (!loaded) {
        Report(loaded.Error().Message());
        return nullptr;
    }
    const MaterialDescription& d = *loaded.Value();
    // Qualified because the member function Material hides the class name here.
    MaterialPtr m = sb::Material::Create(ref.Path(), KindOf(d.Shader));
    for (const auto& [name, color] : d.Colors)
        m->SetColor(name, color);
    if (!d.MainTexture.Empty()) {
        m->SetMainTexture(Texture(d.MainTexture));
        if (d.MainTexture.Path() == "Textures/ColorStrips") m->SetMainTextureScale({kColorStripSample, 1});
    }
    m->SetMainTextureOffset(d.MainTextureOffset);
    // Later requests for this path get this same object, so a change to its colour or offset shows
    // wherever it is used.
    materials_[ref.Path()] = m;
    return m;
}

std::shared_ptr<const StyleSettings> TrackResources::Style(const LevelDataset& track) {
    auto loaded = assets_->Load<StyleSettings>(track.StyleSettings);
    if (!loaded) {
        Report(loaded.Error().Message());
        return nullptr;
    }
    std::shared_ptr<const StyleSettings> style = loaded.Value();
    if (!style->HasResources()) {
        StyleResources r;
        // Failed meshes stay as null to keep the order base, line, edge.
        r.meshes = {Mesh(style->BaseMesh), Mesh(style->LineMesh), Mesh(style->EdgeMesh)};
        r.sourceMaterial = Material(style->SourceMaterial);
        // Sky boxes keep null entries, so their positions match SkyBoxes; horizons and particles
        // drop failed ones and close up.
        for (const AssetRef& sky : style->SkyBoxes)
            r.skyBoxes.push_back(Material(sky));
        for (const AssetRef& h : style->Horizons)
            if (MaterialPtr m = Material(h)) r.horizons.push_back(std::move(m));
        for (const AssetRef& p : style->Particles)
            if (MaterialPtr m = Material(p)) r.particles.push_back(std::move(m));
        style->BindResources(std::move(r));
    }
    return style;
}

}  // namespace sb
