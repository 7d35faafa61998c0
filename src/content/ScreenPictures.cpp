/*
 * Paints ball icons, silhouettes and track covers pixel by pixel in memory and hands them out as
 * sprites by reference path. A request reaches Get through the resolver that InstallScreenPictures
 * sets; Get answers from its cache or picks a painter by path prefix, loading the content the ball
 * and cover painters need. The painters treat row 0 as the bottom of the picture and sample at
 * pixel centres, hence the 0.5 added to x and y.
 */
#include "content/ScreenPictures.h"

#include <algorithm>
#include <cmath>

#include "content/BallLook.h"
#include "content/GeneratedNames.h"
#include "content/MaterialDescription.h"
#include "gameplay/StyleSettings.h"
#include "platform/assets/AssetDatabase.h"
#include "ui/screens/ScreenSprites.h"

namespace sb {

namespace {

// Side of ball and cover pictures in pixels. Radii and centres scale with it, but the sun's 48,
// the rings' 150 and the ball's 6 pixel shift are fixed and need retuning if it changes.
constexpr int kSize = 256;

// Clamps before rounding, so callers may pass light sums above 1: they saturate at 255 instead of
// wrapping.
uint8_t Byte(float v) {
    return uint8_t(std::lround(Clamp01(v) * 255.0f));
}

// Which of the look's two colours paints a point of the ball's face (u, v in [-1, 1], inside the disc).
bool SecondColourAt(const BallLook& look, float u, float v) {
    // At least 1, so a zero or negative count still gives a usable pattern and a positive dot
    // cell.
    const float n = float(std::max(1, look.PatternCount));
    const float lat = std::asin(std::clamp(v, -1.0f, 1.0f));  // -pi/2..pi/2
    // The root is the height of the sphere towards the viewer. It is never negative, so the
    // longitude stays within -pi/2..pi/2 and both angles map to 0..1 below.
    const float lon = std::atan2(u, std::sqrt(std::max(0.0f, 1 - u * u - v * v)));
    switch (look.Pattern) {
        case BallPattern::Solid:
            return false;
        case BallPattern::Stripes:
            // Cuts the latitude into 2n bands, the odd ones in the second colour. With n = 3, v =
            // 0 gives 0.5 * 6 = 3, which is odd.
            return int(std::floor((lat / kPi + 0.5f) * n * 2)) % 2 == 1;
        case BallPattern::Rings:
            return int(std::floor((lon / kPi + 0.5f) * n * 2)) % 2 == 1;
        case BallPattern::Dots: {
            const float cell = 2.0f / (n * 0.5f + 1.5f);
            // Adding 4 keeps the dividend positive, as fmod keeps its sign and would break the
            // grid left of and below the centre. A dot's radius is 0.3 of a cell: n = 1 gives
            // cells 1 wide and dots of 0.3.
            const float cu = std::fmod(u + 4, cell) - cell / 2, cv = std::fmod(v + 4, cell) - cell / 2;
            return cu * cu + cv * cv < cell * cell * 0.09f;
        }
        case BallPattern::Checker:
            return (int(std::floor((lat / kPi + 0.5f) * n)) + int(std::floor((lon / kPi + 0.5f) * n))) % 2 ==
                   1;
        case BallPattern::Split:
            return u > 0;
        case BallPattern::Spiral:
            // The longitude term slants the bands and can take the index down to -1. Testing for 0
            // handles that, since -1 % 2 is -1 in C++.
            return int(std::floor((lat / kPi + 0.5f) * n * 2 + lon / kPi * 2)) % 2 == 0;
    }
    return false;
}

UiTexturePtr DrawBall(const BallLook& look, const std::string& name) {
    auto tex = std::make_shared<UiTexture>(kSize, kSize, UiPixelFormat::Rgba8, name);
    const float r = kSize * 0.44f;
    const float c = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The 6 moves the ball's centre down from row 128 to row 122, towards its shadow.
            const float px = float(x) + 0.5f - c, py = float(y) + 0.5f - c + 6;
            const float d = std::sqrt(px * px + py * py);
            // A soft contact shadow below the ball.
            const float sy = (float(y) + 0.5f - (c - r * 0.98f)) / (r * 0.18f), sx = px / (r * 0.8f);
            const float shadow = Clamp01(1 - (sx * sx + sy * sy)) * 0.35f;
            // Coverage falls from 1 to 0 across one pixel at the rim, which smooths the outline.
            const float edge = Clamp01(r - d + 0.5f);
            if (edge <= 0) {
                tex->SetRgba(x, y, 0, 0, 0, Byte(shadow));
                continue;
            }
            const float u = px / r, v = py / r;
            // Rim pixels reach half a pixel past r, where the root's argument turns negative; the
            // max prevents a NaN.
            const float z = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
            const Color base = SecondColourAt(look, u, v) ? look.SecondaryColor : look.PrimaryColor;
            // Light from the upper left: diffuse, a rim of the second colour, the look's gloss and glow.
            const float diffuse = 0.45f + 0.55f * std::max(0.0f, -0.45f * u + 0.6f * v + 0.66f * z);
            // The power of 40 narrows the light to a small spot; even a look with zero gloss keeps
            // 0.3 of it.
            const float highlight =
                std::pow(std::max(0.0f, -0.35f * u + 0.55f * v + 0.76f * z), 40.0f) * (0.3f + look.Gloss);
            const float rim = std::pow(1 - z, 3.0f) * 0.35f;
            const float lit = std::min(1.0f, diffuse + look.Glow * 0.4f);
            tex->SetRgba(x, y, Byte(base.r * lit + highlight + rim * look.SecondaryColor.r),
                         Byte(base.g * lit + highlight + rim * look.SecondaryColor.g),
                         Byte(base.b * lit + highlight + rim * look.SecondaryColor.b),
                         Byte(std::max(edge, shadow)));
        }
    return tex;
}

UiTexturePtr DrawSilhouette(const std::string& name) {
    constexpr int kSilhouette = 480;  // shown at its native size on the win-skin screen
    auto tex = std::make_shared<UiTexture>(kSilhouette, kSilhouette, UiPixelFormat::Rgba8, name);
    const float r = kSilhouette * 0.44f, c = kSilhouette * 0.5f;
    for (int y = 0; y < kSilhouette; ++y)
        for (int x = 0; x < kSilhouette; ++x) {
            const float px = float(x) + 0.5f - c, py = float(y) + 0.5f - c;
            const float d = std::sqrt(px * px + py * py);
            const float inside = Clamp01(r - d + 0.5f);
            // Equal grey channels from 0.75 at the lower right to 1 at the upper left, so a tint
            // keeps its hue while the disc still looks shaded.
            const float shade = 0.75f + 0.25f * Clamp01((py - px) / r * 0.5f + 0.5f);
            tex->SetRgba(x, y, Byte(shade), Byte(shade), Byte(shade), Byte(inside));
        }
    return tex;
}

UiTexturePtr DrawCover(Color top, Color bottom, const std::string& name) {
    auto tex = std::make_shared<UiTexture>(kSize, kSize, UiPixelFormat::Rgba8, name);
    const float c = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float t = (float(y) + 0.5f) / kSize;
            Color col = Color::Lerp(bottom, top, t);
            // A low sun and rings of light around it, a horizon band and a floor grid below.
            const float px = float(x) + 0.5f - c, py = float(y) + 0.5f - kSize * 0.42f;
            const float d = std::sqrt(px * px + py * py);
            const float sun = Clamp01((48 - d) / 2);
            // Only the positive half of the cosine shows, giving a ring about every 52 pixels that
            // fades out by 150.
            const float rings = std::max(0.0f, std::cos(d * 0.12f)) * Clamp01(1 - d / 150) * 0.25f;
            float grid = 0;
            if (y < kSize * 0.36f) {
                const float depth = (kSize * 0.36f - float(y)) / (kSize * 0.36f);
                // Dividing by depth fans the lines out: 40 units span about 12 pixels at the
                // horizon and 52 at the bottom. The 1000 keeps fmod's dividend positive.
                const float gx = std::fabs(std::fmod(px / (0.3f + depth) + 1000, 40.0f) - 20);
                // The logarithm spaces the cross lines wider towards the viewer; the 0.05 limits
                // its plunge near the horizon.
                const float gy = std::fabs(std::fmod(std::log(depth + 0.05f) * 30 + 1000, 14.0f) - 7);
                grid = (Clamp01(1.2f - gx) + Clamp01(1.2f - gy)) * 0.35f * depth;
            }
            const float glow = sun + rings + grid;
            // Blends towards a warm white, as green and blue take less of the glow than red.
            col = Color{col.r + (1 - col.r) * glow, col.g + (1 - col.g) * glow * 0.9f,
                        col.b + (1 - col.b) * glow * 0.8f, 1};
            tex->SetRgba(x, y, Byte(col.r), Byte(col.g), Byte(col.b), 255);
        }
    return tex;
}

}  // namespace

SpritePtr ScreenPictures::Get(const AssetRef& ref) {
    const std::string& path = ref.Path();
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto assets = assets_.lock();
    // Returns before the cache is written, so a missing database leaves no entry behind.
    if (!assets) return nullptr;
    SpritePtr sprite;
    // Gives the rest of the path after the prefix. Empty means either no match or a bare prefix,
    // and both fall through to the next family.
    auto family = [&](std::string_view prefix) -> std::string {
        return path.starts_with(prefix) ? path.substr(prefix.size()) : std::string();
    };
    if (std::string look = family(generated::kSpriteFamilies[0].prefix); !look.empty()) {
        auto r = assets->Load<BallLook>(
            AssetRef(std::string(generated::kSpriteFamilies[0].folder) + look + ".json"));
        if (r.Ok()) sprite = std::make_shared<const Sprite>(DrawBall(*r.Value(), path), path);
    } else if (std::string s = family(generated::kSpriteFamilies[1].prefix); !s.empty()) {
        sprite = std::make_shared<const Sprite>(DrawSilhouette(path), path);
    } else if (std::string style = family(generated::kSpriteFamilies[2].prefix); !style.empty()) {
        auto r = assets->Load<StyleSettings>(
            AssetRef(std::string(generated::kSpriteFamilies[2].folder) + style + ".json"));
        // Fallback gradient for a style without a readable sky; each colour is replaced
        // separately, so a material with only one of them keeps the other default.
        Color top{0.2f, 0.25f, 0.6f, 1}, bottom{0.9f, 0.4f, 0.5f, 1};
        if (r.Ok() && !r.Value()->SkyBoxes.empty()) {
            auto sky = assets->Load<MaterialDescription>(r.Value()->SkyBoxes.front());
            if (sky.Ok()) {
                if (auto it = sky.Value()->Colors.find("_Color1"); it != sky.Value()->Colors.end())
                    top = it->second;
                if (auto it = sky.Value()->Colors.find("_Color2"); it != sky.Value()->Colors.end())
                    bottom = it->second;
            }
        }
        if (r.Ok()) sprite = std::make_shared<const Sprite>(DrawCover(top, bottom, path), path);
    }
    // A null result is stored too, so a path that failed or matched no family is not tried again
    // by this object.
    cache_.emplace(path, sprite);
    return sprite;
}

void InstallScreenPictures(World& world, std::weak_ptr<AssetDatabase> assets) {
    auto pictures = std::make_shared<ScreenPictures>(std::move(assets));
    // The lambda shares ownership of the pictures, keeping the cache alive as long as the
    // resolver, while the database itself is held only weakly.
    ScreenSprites::Of(world).SetResolver([pictures](const AssetRef& ref) { return pictures->Get(ref); });
}

}  // namespace sb
