/*
 * Builds the shared pieces of the screens: palettes, sprites computed from distance functions, and
 * the panels, buttons and badges composed from them. Sprites drawn here are looked up by key in
 * one cache per world and drawn on the first request, so equal requests share a picture. Icons and
 * shadows are coverage masks tinted by the image's colour, so one picture serves differently
 * coloured uses. Rounded boxes, discs and the standard icons come from the UI system's shape
 * library. The components at the end keep button contents arranged, copy label text and animate
 * presses after the builders have returned.
 */
#include "content/ScreenKit.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/ShapeSdf.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "ui/screens/WalletLabel.h"

namespace sb {

namespace kit {

namespace {

using namespace sdf;

// Splits 0xRRGGBB into channels from 0 to 1: 0xffc94a gives 255, 201 and 74 over 255, about (1,
// 0.79, 0.29). Alpha is passed separately, and bits above the low 24 are ignored.
constexpr Color Hex(uint32_t rgb, float a = 1) {
    return Color{float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
                 float(rgb & 0xff) / 255.0f, a};
}

// Filled by position, so the values must keep the order of Palette's fields, here and in the two
// palettes below.
const Palette kNight{Hex(0x070a1c, 0.72f), Hex(0x1b2045), Hex(0x283063), Hex(0x1f2448),
                     Hex(0x5a6cff, 0.55f), Hex(0x4f7dff), Hex(0xffc94a), Hex(0xa25cff),
                     Hex(0x2fd18b),        Hex(0xff5a7a), Hex(0xffffff), Hex(0xaab3dc),
                     Hex(0x000000, 0.45f)};
const Palette kDusk{Hex(0x1a0814, 0.72f), Hex(0x3a1838), Hex(0x53244f), Hex(0x3c1a3a),
                    Hex(0xff8ab0, 0.55f), Hex(0xff6f61), Hex(0xffc94a), Hex(0xa25cff),
                    Hex(0x2fd18b),        Hex(0xff5a7a), Hex(0xffffff), Hex(0xe5b9cf),
                    Hex(0x000000, 0.45f)};
const Palette kMint{Hex(0x041612, 0.72f), Hex(0x123a36), Hex(0x1b514b), Hex(0x143c38),
                    Hex(0x6dffd8, 0.5f),  Hex(0x19c5a0), Hex(0xffc94a), Hex(0xa25cff),
                    Hex(0x2fd18b),        Hex(0xff5a7a), Hex(0xffffff), Hex(0xa9d9cf),
                    Hex(0x000000, 0.45f)};

// Sprites drawn once per world.
class KitSprites final : public EngineService {
public:
    // Installs the service on first use, so callers need no setup step before asking for a sprite.
    static KitSprites& Of(World& world) {
        if (auto* s = world.Service<KitSprites>()) return *s;
        return world.InstallService(std::make_unique<KitSprites>());
    }
    // The key prefixes "icon", "shadow" and "grad" keep the kinds of picture apart. Nothing here
    // removes entries, so every distinct size or gradient requested adds a picture that stays as
    // long as the cache.
    std::map<std::string, SpritePtr> cache;
};

// Coverage only (drawn white with that alpha, tinted by the image's colour).
UiTexturePtr Rasterise(int size, const char* name, const std::function<float(Vector2)>& distance) {
    auto tex = std::make_shared<UiTexture>(size, size, UiPixelFormat::Alpha8, name);
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres and maps the square to -1..1 on both axes, so shapes are
            // written without regard to size. At size 128, column 0 gives 0.5 / 64 - 1 = -0.992.
            const Vector2 p{(float(x) + 0.5f) / half - 1.0f, (float(y) + 0.5f) / half - 1.0f};
            // Multiplying by half turns the distance into pixels, and the edge then fades over one
            // pixel: on the outline coverage is 0.5, a quarter pixel outside it is 0.25 (alpha
            // 64), and half a pixel outside it is 0.
            const float a = Clamp01(0.5f - distance(p) * half);
            tex->SetAlpha(x, y, uint8_t(std::lround(a * 255.0f)));
        }
    return tex;
}

// Taking |x| folds the plane so that one side's capsules draw both wings. The disc between them
// sits on x = 0 and needs no folding.
float WingsDistance(Vector2 p) {
    // Two feathered wings: three stacked capsules on each side, spreading out and up.
    Vector2 q{std::fabs(p.x), p.y};
    return Union({Capsule(q, {0.12f, 0.05f}, {0.8f, 0.5f}, 0.13f),
                  Capsule(q, {0.12f, -0.08f}, {0.78f, 0.12f}, 0.11f),
                  Capsule(q, {0.12f, -0.2f}, {0.62f, -0.25f}, 0.09f), sdf::Circle(p, {0, -0.05f}, 0.16f)});
}

float ShopDistance(Vector2 p) {
    const float bag = RoundBox(p, {0, -0.2f}, {0.62f, 0.5f}, 0.12f);
    // 0.3 - p.y is negative, that is inside, only above y = 0.3: at y = 0.5 it is -0.2 and at y =
    // 0.1 it is 0.2, so the intersection drops the ring's lower part.
    const float handle = Intersect(Ring(p, {0, 0.3f}, 0.3f, 0.07f), 0.3f - p.y);  // the upper half
    return Union({bag, handle});
}

float TracksDistance(Vector2 p) {
    // A pair of beamed notes.
    return Union({sdf::Circle(p, {-0.42f, -0.5f}, 0.22f), sdf::Circle(p, {0.38f, -0.36f}, 0.22f),
                  Capsule(p, {-0.24f, -0.48f}, {-0.24f, 0.52f}, 0.07f),
                  Capsule(p, {0.56f, -0.34f}, {0.56f, 0.66f}, 0.07f),
                  Capsule(p, {-0.24f, 0.52f}, {0.56f, 0.66f}, 0.11f)});
}

float CalendarDistance(Vector2 p) {
    // Cutting the inner box out leaves a frame, and the day dots are joined in its hollow
    // afterwards, so the cut does not remove them.
    const float page = Subtract(RoundBox(p, {0, -0.08f}, {0.72f, 0.66f}, 0.14f),
                                RoundBox(p, {0, -0.22f}, {0.58f, 0.4f}, 0.05f));
    const float rings = Union(
        {Capsule(p, {-0.36f, 0.5f}, {-0.36f, 0.8f}, 0.08f), Capsule(p, {0.36f, 0.5f}, {0.36f, 0.8f}, 0.08f)});
    // Starts far larger than any distance in the unit square, so the first dot always replaces it.
    // Dots run three to a row: i = 4 is column 1, row 1, centred at (0, -0.38).
    float dots = 1e9f;
    for (int i = 0; i < 6; ++i)
        dots = std::min(dots, RoundBox(p, {-0.34f + 0.34f * float(i % 3), -0.08f - 0.3f * float(i / 3)},
                                       {0.09f, 0.09f}, 0.03f));
    return Union({page, rings, dots});
}

float GiftDistance(Vector2 p) {
    const float box = Union(
        {RoundBox(p, {0, -0.3f}, {0.6f, 0.42f}, 0.06f), RoundBox(p, {0, 0.24f}, {0.72f, 0.14f}, 0.05f)});
    // The slots part the lid from the box and clear a channel for the ribbon. The ribbon is
    // narrower than its channel (0.07 against 0.12), so a gap shows on both sides; it and the bow
    // are joined after the cut to stay whole.
    const float gaps =
        Union({RoundBox(p, {0, -0.06f}, {0.12f, 0.8f}, 0), RoundBox(p, {0, 0.06f}, {0.9f, 0.05f}, 0)});
    const float ribbon = RoundBox(p, {0, -0.06f}, {0.07f, 0.62f}, 0);
    const float bow = Union({Ring(p, {-0.2f, 0.52f}, 0.15f, 0.06f), Ring(p, {0.2f, 0.52f}, 0.15f, 0.06f)});
    return Union({Subtract(box, gaps), ribbon, bow});
}

float VideoDistance(Vector2 p) {
    // The triangle is cut out rather than drawn, so whatever lies behind the icon shows through
    // it.
    const Vector2 tri[3] = {{-0.18f, -0.3f}, {0.34f, 0.0f}, {-0.18f, 0.3f}};
    return Subtract(RoundBox(p, {0, 0}, {0.82f, 0.58f}, 0.2f), Polygon(p, tri));
}

// An icon of the library with a diagonal stroke across it, cut free of the icon by a thin gap so the
// stroke reads at small sizes: how a switch that is off shows.
float StruckThrough(IconKind kind, Vector2 p) {
    const Vector2 a{-0.78f, 0.78f}, b{0.78f, -0.78f};
    const float stroke = Capsule(p, a, b, 0.085f);
    // With radii 0.2 and 0.085 the cut leaves a clear band 0.115 wide on either side of the
    // stroke. The stroke is joined after the cut, which would otherwise erase it.
    const float gap = Capsule(p, a, b, 0.2f);
    return Union({Subtract(ShapeLibrary::IconDistance(kind, p), gap), stroke});
}

// Returns the distance function of an icon drawn here, or an empty function, which tells
// IconSprite to ask the shape library instead.
std::function<float(Vector2)> Custom(Icon icon) {
    switch (icon) {
        case Icon::SoundOff:
            return [](Vector2 p) { return StruckThrough(IconKind::Sound, p); };
        case Icon::VibrationOff:
            return [](Vector2 p) { return StruckThrough(IconKind::Vibration, p); };
        case Icon::Wings:
            return WingsDistance;
        case Icon::Shop:
            return ShopDistance;
        case Icon::Tracks:
            return TracksDistance;
        case Icon::Calendar:
            return CalendarDistance;
        case Icon::Gift:
            return GiftDistance;
        case Icon::Video:
            return VideoDistance;
        default:
            return nullptr;
    }
}

IconKind LibraryKind(Icon icon) {
    switch (icon) {
        case Icon::Coin:
            return IconKind::Coin;
        case Icon::Pause:
            return IconKind::Pause;
        case Icon::Sound:
            return IconKind::Sound;
        case Icon::Vibration:
            return IconKind::Vibration;
        case Icon::Play:
            return IconKind::Play;
        case Icon::Close:
            return IconKind::Close;
        case Icon::Lock:
            return IconKind::Lock;
        case Icon::Check:
            return IconKind::Check;
        case Icon::Arrow:
            return IconKind::Arrow;
        // An Icon value added without a case in either switch ends here and shows the play symbol
        // instead of failing.
        default:
            return IconKind::Play;
    }
}

}  // namespace

// The match is exact and case-sensitive; any other name, the empty one included, gets the night
// palette.
const Palette& PaletteFor(std::string_view style) {
    if (style == "Dusk") return kDusk;
    if (style == "Mint") return kMint;
    return kNight;
}

SpritePtr IconSprite(World& world, Icon icon, int size) {
    if (icon == Icon::Star) return UiSystem::Of(world).Shapes().Star(size);
    auto distance = Custom(icon);
    if (!distance) return UiSystem::Of(world).Shapes().Icon(LibraryKind(icon), size);
    auto& cache = KitSprites::Of(world).cache;
    // The colon keeps the two numbers apart: without it, icon 1 at size 128 and icon 11 at size 28
    // would share the key "icon1128".
    const std::string key = "icon" + std::to_string(int(icon)) + ":" + std::to_string(size);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto sprite = std::make_shared<const Sprite>(Rasterise(size, key.c_str(), distance), key);
    cache.emplace(key, sprite);
    return sprite;
}

SpritePtr ShadowSprite(World& world) {
    auto& cache = KitSprites::Of(world).cache;
    if (auto it = cache.find("shadow"); it != cache.end()) return it->second;
    constexpr int kSize = 160;
    constexpr float kBlur = 40;
    auto tex = std::make_shared<UiTexture>(kSize, kSize, UiPixelFormat::Alpha8, "kit-shadow");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance outside a rounded core, faded with a smooth fall-off.
            const float dx =
                std::max(0.0f, std::fabs(float(x) + 0.5f - kSize / 2.0f) - (kSize / 2.0f - kBlur - 20));
            const float dy =
                std::max(0.0f, std::fabs(float(y) + 0.5f - kSize / 2.0f) - (kSize / 2.0f - kBlur - 20));
            // The core reaches 20 pixels from the centre on each axis, and taking 20 off the
            // distance rounds its corners. Along an axis the shadow is therefore full out to 40
            // pixels and gone at 80, the picture's edge. Halfway, d = 20 gives t = 0.5 and alpha
            // 128. Changing kSize or kBlur alone shifts these limits.
            const float d = std::sqrt(dx * dx + dy * dy) - 20;
            const float t = Clamp01(1.0f - d / kBlur);
            tex->SetAlpha(x, y, uint8_t(std::lround(t * t * (3 - 2 * t) * 255.0f)));
        }
    // Borders of 70 leave a 20-pixel middle to stretch. It lies inside the flat core, so slicing
    // lengthens the shadow without distorting its fade.
    auto sprite = std::make_shared<const Sprite>(tex, "kit-shadow", SpriteBorder{70, 70, 70, 70});
    cache.emplace("shadow", sprite);
    return sprite;
}

SpritePtr RoundSprite(World& world, int radius) {
    return UiSystem::Of(world).Shapes().RoundedRect(radius);
}

SpritePtr GradientSprite(World& world, Color top, Color bottom) {
    // A middle colour exactly halfway makes the two halves of the three-colour gradient one
    // straight blend.
    return GradientSprite(world, top, Color::Lerp(bottom, top, 0.5f), bottom);
}

SpritePtr GradientSprite(World& world, Color top, Color middle, Color bottom) {
    auto& cache = KitSprites::Of(world).cache;
    char key[160];
    // Three decimals per channel mean that colours closer than about 0.001 can share a picture.
    // With channels from 0 to 1 the text takes 75 characters, well within the buffer.
    std::snprintf(key, sizeof key, "grad%.3f,%.3f,%.3f,%.3f/%.3f,%.3f,%.3f,%.3f/%.3f,%.3f,%.3f,%.3f", top.r,
                  top.g, top.b, top.a, middle.r, middle.g, middle.b, middle.a, bottom.r, bottom.g, bottom.b,
                  bottom.a);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    constexpr int kHeight = 64;
    // The colour varies only from row to row, so four columns are enough for any width.
    auto tex = std::make_shared<UiTexture>(4, kHeight, UiPixelFormat::Rgba8, key);
    for (int y = 0; y < kHeight; ++y) {
        const float t = (float(y) + 0.5f) / kHeight;  // 0 at the bottom row
        // Each half of the height has its own blend: row 48 has t = 0.758, which is 0.516 of the
        // way from middle to top.
        const Color c = t < 0.5f ? Color::Lerp(bottom, middle, t * 2) : Color::Lerp(middle, top, t * 2 - 1);
        // The conversion truncates, so 0.5 becomes 127, and it needs channels within 0 to 1.
        for (int x = 0; x < 4; ++x)
            tex->SetRgba(x, y, uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255),
                         uint8_t(c.a * 255));
    }
    auto sprite = std::make_shared<const Sprite>(tex, key);
    cache.emplace(key, sprite);
    return sprite;
}

Image& Backdrop(World& world, Transform& parent, Color color) {
    Image& backdrop = MakeImage(world, "Backdrop", &parent, {}, {}, color);
    UiRect& rect = UiRect::Of(backdrop.Owner());
    // Anchors outside 0..1 carry the backdrop past its parent by the same fraction on every side;
    // an overhang of 0.1 would make it 1.2 times the parent's size. The zero offsets that follow
    // leave the size to the anchors alone.
    rect.SetAnchors({-kBackdropOverhang, -kBackdropOverhang}, {1 + kBackdropOverhang, 1 + kBackdropOverhang});
    rect.SetOffsets({}, {});
    return backdrop;
}

Image& Panel(World& world, std::string name, Transform* parent, Vector2 position, Vector2 size, Color color,
             int radius, bool shadow) {
    if (shadow) {
        // The shadow is a sibling made before the panel, not its child, so moving or hiding the
        // returned panel does not carry it along. It reaches 35 units past the panel on each side
        // and sits 14 lower, so it shows 49 below and 21 above. The name is copied here because it
        // is moved from below.
        Image& s = MakeImage(world, name + "Shadow", parent, position + Vector2{0, -14},
                             size + Vector2{70, 70}, PaletteFor().shadow, ShadowSprite(world));
        s.SetMode(ImageMode::Sliced);
        s.SetRaycastTarget(false);
    }
    Image& panel =
        MakeImage(world, std::move(name), parent, position, size, color, RoundSprite(world, radius));
    panel.SetMode(ImageMode::Sliced);
    return panel;
}

Label& Text(World& world, std::string name, Transform* parent, std::string_view text, float size,
            Vector2 position, Vector2 box, Color color, bool bold) {
    Label& label = MakeLabel(world, std::move(name), parent, text, size, position, box);
    label.SetColor(color);
    label.SetBold(bold);
    return label;
}

Image& IconImage(World& world, std::string name, Transform* parent, Icon icon, Vector2 position, float size,
                 Color color) {
    // The picture's resolution follows the shown size in two steps: a 70-unit icon uses 128 pixels
    // and a 110-unit one 256, so icons of nearby sizes share a cached picture.
    Image& image = MakeImage(world, std::move(name), parent, position, {size, size}, color,
                             IconSprite(world, icon, size > 96 ? 256 : 128));
    // Icons sit on top of button faces, and a raycast target here would take the tap meant for the
    // face.
    image.SetRaycastTarget(false);
    return image;
}

// The root has no picture of its own: shadow, lip, face and text are its children, made from back
// to front, so scaling the root moves them together. Shadow, lip, sheen and icon refuse raycasts,
// which leaves the face, the button's target graphic, to receive the tap.
Button& MakeKitButton(World& world, std::string name, Transform* parent, std::string_view text,
                      Vector2 position, Vector2 size, const ButtonStyle& style) {
    GameObject& root = MakeUiObject(world, name, parent, position, size);
    Transform& t = root.GetTransform();
    Image& shadow = MakeImage(world, "Shadow", &t, {0, -12}, size + Vector2{50, 50}, PaletteFor().shadow,
                              ShadowSprite(world));
    shadow.SetMode(ImageMode::Sliced);
    shadow.SetRaycastTarget(false);
    // The lip is the face's colour at 62% brightness with the same alpha: (1, 0.5, 0) becomes
    // (0.62, 0.31, 0). Set 9 units lower than the face, it shows as a rim beneath it.
    const Color lip{style.color.r * 0.62f, style.color.g * 0.62f, style.color.b * 0.62f, style.color.a};
    Image& lipImage = MakeImage(world, "Lip", &t, {0, -9}, size, lip, RoundSprite(world, style.radius));
    lipImage.SetMode(ImageMode::Sliced);
    lipImage.SetRaycastTarget(false);
    Image& face = MakeImage(world, "Face", &t, {}, size, style.color, RoundSprite(world, style.radius));
    face.SetMode(ImageMode::Sliced);
    // A light sheen on the upper half of the face.
    Image& sheen =
        MakeImage(world, "Sheen", &face.GetTransform(), {0, size.y * 0.22f}, {size.x - 24, size.y * 0.42f},
                  Color{1, 1, 1, 0.12f}, RoundSprite(world, style.radius / 2 + 4));
    sheen.SetMode(ImageMode::Sliced);
    sheen.SetRaycastTarget(false);
    Button& button = root.Add<Button>();
    button.SetTargetGraphic(&face);
    root.Add<PressPunch>();
    Label& label =
        Text(world, "Text", &t, text, style.fontSize, {0, 2}, {size.x - 24, size.y}, style.textColor, true);
    // Icon and text both start centred on the button and would overlap; IconLabelRow moves them
    // side by side, now and whenever the text changes.
    if (style.hasIcon) {
        const float iconSize = size.y * 0.5f;
        Image& icon = IconImage(world, "Icon", &t, style.icon, {0, 2}, iconSize, style.textColor);
        root.Add<IconLabelRow>().SetParts(&icon, &label, size.x - 24);
    }
    return button;
}

Button& MakeIconButton(World& world, std::string name, Transform* parent, Icon icon, Vector2 position,
                       float size, Color color, Color iconColor) {
    GameObject& root = MakeUiObject(world, name, parent, position, {size, size});
    Transform& t = root.GetTransform();
    Image& shadow = MakeImage(world, "Shadow", &t, {0, -8}, {size + 40, size + 40}, PaletteFor().shadow,
                              ShadowSprite(world));
    shadow.SetMode(ImageMode::Sliced);
    shadow.SetRaycastTarget(false);
    Image& face =
        MakeImage(world, "Face", &t, {}, {size, size}, color, UiSystem::Of(world).Shapes().Circle(256));
    // The symbol takes half the disc: a 110-unit button carries a 55-unit icon.
    IconImage(world, "Icon", &t, icon, {}, size * 0.5f, iconColor);
    Button& button = root.Add<Button>();
    button.SetTargetGraphic(&face);
    root.Add<PressPunch>();
    return button;
}

// Searches direct children for the name "Text", which MakeKitButton gives its label, so renaming
// that child breaks the lookup. Buttons from MakeIconButton have no such child and yield null.
Label* ButtonLabel(Button& button) {
    for (Transform* child : button.GetTransform().Children())
        if (child->Owner().Name() == "Text") return child->Owner().Find<Label>();
    return nullptr;
}

// Returns the close button with no action attached, so the caller must connect one. In a parent
// centred on the canvas its right edge is at 420 + 55 = 475, inside the 540 of half the reference
// width.
Button& TitleBar(World& world, Transform& parent, std::string_view title, float y, const Palette& palette) {
    Text(world, "Title", &parent, title, type::kTitle, {0, y}, {760, 110}, palette.text, true);
    return MakeIconButton(world, "CloseButton", &parent, Icon::Close, {420, y}, 110, palette.danger);
}

GameObject& CoinBadge(World& world, Transform& parent, Vector2 position, const Palette& palette) {
    Image& pill = Panel(world, "CoinBadge", &parent, position, {300, 96}, Color{0, 0, 0, 0.35f}, 48, false);
    pill.SetRaycastTarget(false);
    IconImage(world, "Coin", &pill.GetTransform(), Icon::Coin, {-106, 0}, 70, palette.gold);
    Label& amount = Text(world, "Amount", &pill.GetTransform(), "0", type::kHeading - 8, {30, 2}, {200, 90},
                         palette.text, true);
    amount.SetAlignment(TextAlign::MiddleLeft);
    // Replaces the position passed above. The 200-wide box now spans -54 to 146, clear of the
    // coin, which ends at -71, and inside the pill, which ends at 150. Left alignment makes longer
    // amounts grow away from the coin.
    UiRect::Of(amount.Owner()).SetAnchoredPosition({46, 2});
    amount.Owner().Add<WalletLabel>();
    return pill.Owner();
}

}  // namespace kit

void IconLabelRow::SetParts(Image* icon, Label* label, float room) {
    icon_ = Ref<Image>(icon);
    label_ = Ref<Label>(label);
    room_ = room;
    // Arranges at once, so the row is right before the first LateUpdate.
    Arrange();
}

void IconLabelRow::LateUpdate() {
    // Only a change of text triggers a new layout; a changed font size or icon size with the same
    // text does not.
    if (const Label* label = label_.Get(); label && label->Text() != arranged_) Arrange();
}

void IconLabelRow::Arrange() {
    Image* icon = icon_.Get();
    Label* label = label_.Get();
    if (!icon || !label) return;
    // Recorded before the empty case returns, so an empty label is not laid out again every frame.
    arranged_ = label->Text();
    UiRect& iconRect = UiRect::Of(icon->Owner());
    UiRect& labelRect = UiRect::Of(label->Owner());
    const float iconWidth = iconRect.Size().x;
    // With no text the icon stands alone in the button's centre.
    if (arranged_.empty()) {
        iconRect.SetAnchoredX(0);
        return;
    }
    // The text's own width (an estimate from the glyph count when no font is at hand), kept inside the
    // button with the icon beside it.
    float textWidth = label->PreferredSize().x;
    // The estimate for "PLAY" at size 50 is 4 * 50 * 0.62 = 124.
    if (textWidth <= 0) textWidth = float(arranged_.size()) * label->FontSize() * 0.62f;
    // The inner maximum keeps the width from going negative when the icon and gap alone exceed the
    // room.
    textWidth = std::min(textWidth, std::max(0.0f, room_ - iconWidth - kGap));
    // Icon, gap and text are centred as one block. With an icon of 60, text of 124 and a gap of
    // 16, the total is 200: the icon's centre goes to -70 and the text's to 38, so they span
    // -100..-40 and -24..100.
    const float total = iconWidth + kGap + textWidth;
    iconRect.SetAnchoredX(-total / 2 + iconWidth / 2);
    labelRect.SetSizeDelta({textWidth + 4, labelRect.SizeDelta().y});
    labelRect.SetAnchoredX(total / 2 - textWidth / 2);
}

void LabelEcho::SetParts(Label* source, Label* copy) {
    source_ = Ref<Label>(source);
    copy_ = Ref<Label>(copy);
    // Copies the text at once, so the copy is not blank or stale until the next frame.
    LateUpdate();
}

void LabelEcho::LateUpdate() {
    const Label* source = source_.Get();
    Label* copy = copy_.Get();
    // Writes only when the texts differ, which spares the copy a SetText every frame. If either
    // label is gone, nothing happens.
    if (source && copy && copy->Text() != source->Text()) copy->SetText(source->Text());
}

void PressPunch::OnPointerDown(const PointerEvent&) {
    // A disabled button gives no press feedback, while an object without a Button still does.
    if (Button* button = Owner().Find<Button>(); button && !button->IsInteractable()) return;
    Transform& t = GetTransform();
    // Ends whatever tween is running on this transform and restores full scale first, so quick
    // repeated presses do not start from a half-shrunk size and drift. The object's resting scale
    // must therefore be 1, and other tweens on the same transform are cut short too.
    TweenEngine::Install(GetWorld()).KillTweensOf(t, true);
    t.SetLocalScale({1, 1, 1});
    tweens::PunchScale(t, {-0.08f, -0.08f, 0}, 0.25f, 6, 0.6f);
}

}  // namespace sb
