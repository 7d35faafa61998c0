/*
 * Draws shapes as alpha-only textures and hands them out as shared sprites. Each shape is a signed
 * distance function on a [-1, 1] square, built from the primitives in sdf; Rasterise samples it at
 * the pixel centres and turns distance into edge coverage. The static Draw functions make a new
 * texture on each call, while RoundedRect, Circle, Star and Icon look in cache_ first and draw
 * only what it lacks.
 */
#include "platform/ui/ShapeLibrary.h"

#include <functional>

#include "platform/ui/ShapeSdf.h"

namespace sb {

namespace {

using namespace sdf;

// Fills an alpha-only texture (drawn as white with that alpha) with the coverage of `distance`
// (normalised [-1, 1] square, y up).
UiTexturePtr Rasterise(int size, const char* name, const std::function<float(Vector2)>& distance) {
    auto tex = std::make_shared<UiTexture>(size, size, UiPixelFormat::Alpha8, name);
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The 0.5 samples pixel centres: at size 4 the columns fall on -0.75, -0.25, 0.25 and
            // 0.75, symmetric about 0. Row 0 is the bottom of the shape.
            const Vector2 p{(float(x) + 0.5f) / half - 1.0f, (float(y) + 0.5f) / half - 1.0f};
            // One normalised unit is `half` pixels, so after scaling the edge fades over one pixel
            // at any texture size. A centre on the outline gets 0.5, stored as 128; half a pixel
            // further in gives 255, half a pixel further out 0.
            const float dPixels = distance(p) * half;
            const float a = Clamp01(0.5f - dPixels);
            tex->SetAlpha(x, y, static_cast<uint8_t>(std::lround(a * 255.0f)));
        }
    return tex;
}

// Ten vertices 36 degrees apart, starting at the top, alternate between the tips (0.95) and the
// notches (0.40). The shift by -0.04 evens out the height: the tips then reach from about -0.81 to
// 0.91 instead of -0.77 to 0.95.
float StarDistance(Vector2 p) {
    Vector2 v[10];
    for (int i = 0; i < 10; ++i) {
        const float a = (90.0f + 36.0f * float(i)) * kDegToRad;
        const float r = (i % 2 == 0) ? 0.95f : 0.40f;
        v[i] = {r * std::cos(a), r * std::sin(a) - 0.04f};
    }
    return Polygon(p, v);
}

float GearDistance(Vector2 p) {
    constexpr int kTeeth = 8;
    const float sector = 2.0f * kPi / float(kTeeth);
    const float a = std::atan2(p.y, p.x);
    // Folds every direction into the sector around angle 0, so one tooth stands for all eight.
    // fmod keeps the sign of its input, hence the added 4 pi (16 whole sectors) to make it
    // positive. Straight up: (90 + 22.5 + 720) mod 45 - 22.5 = 0 degrees, the middle of a tooth.
    const float local = std::fmod(a + sector * 0.5f + 4.0f * kPi, sector) - sector * 0.5f;
    const float r = Len(p);
    const Vector2 q{r * std::cos(local), r * std::sin(local)};
    // The tooth spans 0.54 to 0.94 from the centre and so overlaps the body's 0.62 radius, leaving
    // no gap between them.
    const float tooth = RoundBox(q, {0.74f, 0}, {0.2f, 0.15f}, 0.04f);
    const float body = sdf::Circle(p, {0, 0}, 0.62f);
    return Subtract(Union({body, tooth}), sdf::Circle(p, {0, 0}, 0.24f));
}

float LockDistance(Vector2 p) {
    const float body = RoundBox(p, {0, -0.32f}, {0.58f, 0.46f}, 0.1f);
    const Vector2 c{0, 0.22f};
    // The second distance is negative above c.y, so only the upper half of the ring remains. The
    // legs continue it at the same width and end at -0.1, inside the body, whose top is at 0.14.
    const float arch = Intersect(Ring(p, c, 0.34f, 0.09f), -(p.y - c.y));
    const float legs = Union({Capsule(p, {-0.34f, 0.22f}, {-0.34f, -0.1f}, 0.09f),
                              Capsule(p, {0.34f, 0.22f}, {0.34f, -0.1f}, 0.09f)});
    const float keyhole =
        Union({sdf::Circle(p, {0, -0.25f}, 0.11f), RoundBox(p, {0, -0.42f}, {0.045f, 0.14f}, 0.02f)});
    // The keyhole is cut last, out of the finished union; cutting it earlier would let a later
    // part fill it again.
    return Subtract(Union({body, arch, legs}), keyhole);
}

float SoundDistance(Vector2 p) {
    const Vector2 cone[4] = {{-0.32f, -0.24f}, {0.05f, -0.6f}, {0.05f, 0.6f}, {-0.32f, 0.24f}};
    const float speaker = Union({RoundBox(p, {-0.48f, 0}, {0.2f, 0.24f}, 0.04f), Polygon(p, cone)});
    const Vector2 c{0.05f, 0};
    // The absolute angle mirrors the upper half onto the lower one, so a single limit trims both
    // ends of the arcs.
    const float angle = std::fabs(std::atan2(p.y - c.y, p.x - c.x));
    // Only the arcs' part within 0.8 rad of the axis (distance to the sector's edge, as an arc length).
    const float sector = (angle - 0.8f) * Len(p - c);
    const float waves = Intersect(Union({Ring(p, c, 0.42f, 0.07f), Ring(p, c, 0.72f, 0.07f)}), sector);
    return Union({speaker, waves});
}

float VibrationDistance(Vector2 p) {
    const float phone =
        Subtract(RoundBox(p, {0, 0}, {0.32f, 0.6f}, 0.1f), RoundBox(p, {0, 0.02f}, {0.2f, 0.44f}, 0.03f));
    const float button = sdf::Circle(p, {0, -0.52f}, 0.045f);
    const float lines = Union({Capsule(p, {-0.55f, -0.28f}, {-0.55f, 0.28f}, 0.05f),
                               Capsule(p, {0.55f, -0.28f}, {0.55f, 0.28f}, 0.05f),
                               Capsule(p, {-0.75f, -0.16f}, {-0.75f, 0.16f}, 0.05f),
                               Capsule(p, {0.75f, -0.16f}, {0.75f, 0.16f}, 0.05f)});
    return Union({phone, button, lines});
}

}  // namespace

float ShapeLibrary::IconDistance(IconKind kind, Vector2 p) {
    switch (kind) {
        case IconKind::Play: {
            const Vector2 v[3] = {{-0.42f, -0.62f}, {-0.42f, 0.62f}, {0.66f, 0}};
            // Subtracting a constant from a distance moves the outline outwards and rounds the
            // corners, here by 0.03.
            return Polygon(p, v) - 0.03f;
        }
        case IconKind::Pause:
            return Union({RoundBox(p, {-0.3f, 0}, {0.16f, 0.62f}, 0.06f),
                          RoundBox(p, {0.3f, 0}, {0.16f, 0.62f}, 0.06f)});
        case IconKind::Close:
            return Union({Capsule(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                          Capsule(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f)});
        case IconKind::Lock:
            return LockDistance(p);
        case IconKind::Coin:
            return Subtract(sdf::Circle(p, {0, 0}, 0.9f), Union({Ring(p, {0, 0}, 0.68f, 0.05f),
                                                                 RoundBox(p, {0, 0}, {0.1f, 0.36f}, 0.05f)}));
        case IconKind::Check:
            return Union({Capsule(p, {-0.62f, 0.02f}, {-0.2f, -0.42f}, 0.13f),
                          Capsule(p, {-0.2f, -0.42f}, {0.64f, 0.48f}, 0.13f)});
        case IconKind::Gear:
            return GearDistance(p);
        case IconKind::Sound:
            return SoundDistance(p);
        case IconKind::Vibration:
            return VibrationDistance(p);
        case IconKind::Arrow: {
            const Vector2 head[3] = {{0.08f, -0.5f}, {0.08f, 0.5f}, {0.72f, 0}};
            return Union({Capsule(p, {-0.62f, 0}, {0.2f, 0}, 0.13f), Polygon(p, head) - 0.02f});
        }
    }
    // A value outside the enum counts as far outside the shape everywhere, so its picture comes
    // out fully transparent.
    return 1.0f;
}

// The names are indexed by the enum's value without a check, so the table must keep the order of
// IconKind and have an entry for each kind.
const char* ShapeLibrary::IconName(IconKind kind) {
    static constexpr const char* kNames[] = {"play",  "pause", "close", "lock",      "coin",
                                             "check", "gear",  "sound", "vibration", "arrow"};
    return kNames[static_cast<int>(kind)];
}

UiTexturePtr ShapeLibrary::DrawRoundedRect(int radius) {
    radius = std::clamp(radius, 1, 256);
    const int size = 2 * radius + 2;  // corners plus a two-pixel stretchable middle
    // Rasterise multiplies distances by h, so the radius is divided by it here. Radius 16 gives
    // size 34, h = 17 and r = 16/17, which is 16 pixels again in the texture.
    const float h = float(size) * 0.5f, r = float(radius) / h;
    return Rasterise(size, "rounded rect", [r](Vector2 p) { return RoundBox(p, {0, 0}, {1, 1}, r); });
}

UiTexturePtr ShapeLibrary::DrawCircle(int diameter) {
    diameter = std::clamp(diameter, 4, 1024);
    // In pixels the inset is always 0.5, since half the diameter times 1 / diameter is one half.
    const float inset = 1.0f / float(diameter);  // keep the anti-aliased rim inside the texture
    return Rasterise(diameter, "circle", [inset](Vector2 p) { return sdf::Circle(p, {0, 0}, 1.0f - inset); });
}

UiTexturePtr ShapeLibrary::DrawStar(int size) {
    return Rasterise(std::clamp(size, 4, 1024), "star", StarDistance);
}

UiTexturePtr ShapeLibrary::DrawIcon(IconKind kind, int size) {
    return Rasterise(std::clamp(size, 4, 1024), IconName(kind),
                     [kind](Vector2 p) { return IconDistance(kind, p); });
}

SpritePtr ShapeLibrary::RoundedRect(int radius) {
    radius = std::clamp(radius, 1, 256);
    // The shape's tag sits above bit 40 and the size below it, so different shapes of one size
    // cannot collide. Clamping comes first so that requests for 0 and 1 share an entry. The new
    // slot starts null and is filled below.
    auto& slot = cache_[(1LL << 40) | radius];
    if (!slot) {
        // Opposite borders together cover the whole texture: for radius 16 they are 17 + 17 of 34
        // pixels. They must follow any change to the size in DrawRoundedRect.
        const float b = float(radius) + 1.0f;
        slot = std::make_shared<Sprite>(DrawRoundedRect(radius), "rounded rect", SpriteBorder{b, b, b, b});
    }
    return slot;
}

SpritePtr ShapeLibrary::Circle(int diameter) {
    diameter = std::clamp(diameter, 4, 1024);
    auto& slot = cache_[(2LL << 40) | diameter];
    if (!slot) slot = std::make_shared<Sprite>(DrawCircle(diameter), "circle");
    return slot;
}

SpritePtr ShapeLibrary::Star(int size) {
    size = std::clamp(size, 4, 1024);
    auto& slot = cache_[(3LL << 40) | size];
    if (!slot) slot = std::make_shared<Sprite>(DrawStar(size), "star");
    return slot;
}

SpritePtr ShapeLibrary::Icon(IconKind kind, int size) {
    size = std::clamp(size, 4, 1024);
    // Starting at 10 keeps the icons clear of tags 1 to 3; Pause at size 128 is 11 << 40 | 128. A
    // new plain shape needs a tag below 10 that is not in use.
    auto& slot = cache_[((10LL + static_cast<int>(kind)) << 40) | size];
    if (!slot) slot = std::make_shared<Sprite>(DrawIcon(kind, size), IconName(kind));
    return slot;
}

}  // namespace sb
