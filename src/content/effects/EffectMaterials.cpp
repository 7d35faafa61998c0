/*
 * Draws white textures whose shape lives only in alpha, each from a small function that
 * ShadedTexture calls for every pixel, and puts textures in additive materials where a tint gives
 * the colour.
 */
#include "content/effects/EffectMaterials.h"

#include <algorithm>
#include <cmath>

namespace sb {

namespace {

// Calls shade(u, v) with u, v in [-1, 1] at every pixel centre and stores the alpha it returns.
template <class Shade>
TexturePtr ShadedTexture(std::string name, int size, Shade shade) {
    // A zero or negative size still gives a 4 by 4 texture.
    size = std::clamp(size, 4, 256);
    auto texture = std::make_shared<Texture>(std::move(name), size, size, Color::Clear());
    texture->SetWrap(TextureWrap::Clamp);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size) * 2 - 1;
            const float v = (float(y) + 0.5f) / float(size) * 2 - 1;
            texture->SetPixel(x, y, Color::White().WithAlpha(std::clamp(shade(u, v), 0.0f, 1.0f)));
        }
    return texture;
}

}  // namespace

TexturePtr MakeSoftDotTexture(int size) {
    return ShadedTexture("EffectSoftDot", size, [](float u, float v) {
        const float falloff = std::max(0.0f, 1.0f - std::sqrt(u * u + v * v));
        return falloff * falloff * (3 - 2 * falloff);  // smoothstep: no hard rim
    });
}

TexturePtr MakeRingTexture(int size) {
    return ShadedTexture("EffectRing", size, [](float u, float v) {
        // The band runs from radius 0.68 to 0.92 and so ends inside the texture's edge at 1.
        constexpr float kRadius = 0.8f, kHalfWidth = 0.12f;
        const float off = std::fabs(std::sqrt(u * u + v * v) - kRadius) / kHalfWidth;
        const float band = std::max(0.0f, 1.0f - off);
        return band * band * (3 - 2 * band);
    });
}

TexturePtr MakeSparkleTexture(int size) {
    return ShadedTexture("EffectSparkle", size, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float fade = std::max(0.0f, 1.0f - r);
        // The constant avoids a division by zero on the axes, where the result is 1; at u = v =
        // 0.3 it is 0.015 / 0.105, about 0.14.
        const float rays = 0.015f / (std::fabs(u * v) + 0.015f);  // bright along both axes
        const float core = std::max(0.0f, 1.0f - r * 3.0f);
        // The core wins only near the centre between the rays, as at u = v = 0.1, with 0.58
        // against 0.52.
        return std::max(rays * fade, core);
    });
}

MaterialPtr MakeGlowMaterial(std::string name, TexturePtr texture, Color tint) {
    MaterialPtr m = Material::Create(std::move(name), ShaderKind::Additive);
    m->SetMainTexture(std::move(texture));
    m->SetMainColor(tint);
    return m;
}

}  // namespace sb
