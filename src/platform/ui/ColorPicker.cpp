/*
 * Keeps a colour both as hue, saturation and value and as RGB, and draws the control from the
 * pair. A press or drag goes from an area to PickAt, which changes one or two components and hands
 * the result to Apply; Apply stores both forms, repaints, and raises the event if the RGB colour
 * differs. Colours set from code arrive as RGB and are converted the other way. The stored HSV
 * form is the one the marks follow, because RGB alone cannot hold a hue for greys.
 */
#include "platform/ui/ColorPicker.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb {

namespace {

constexpr int kSquarePixels = 64;
constexpr int kBarPixels = 128;

// Rounds to nearest rather than truncating, so 0.5 becomes 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

UiTexturePtr HueTexture() {
    auto t = std::make_shared<UiTexture>(4, kBarPixels, UiPixelFormat::Rgba8, "hue bar");
    for (int y = 0; y < kBarPixels; ++y) {
        // Dividing by the full row count keeps the last row at 127 / 128, just short of the hue
        // that wraps back to red.
        const Color c = FromHsva({float(y) / float(kBarPixels), 1, 1, 1});
        for (int x = 0; x < 4; ++x)
            t->SetRgba(x, y, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    }
    return t;
}

}  // namespace

// The largest component picks the sector of the hue circle, and the other two give the offset in
// it. For (0.2, 0.4, 0.6), blue leads: 4 + (0.2 - 0.4) / 0.4 = 3.5, so hue is 3.5 / 6, about
// 0.583, with saturation 0.667 and value 0.6. A grey skips this and leaves hue at 0.
Hsva ToHsva(Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    Hsva o;
    o.v = mx;
    o.s = mx > 0 ? d / mx : 0;
    o.a = c.a;
    if (d > 0) {
        float h;
        if (mx == c.r) {
            h = (c.g - c.b) / d;
        } else if (mx == c.g) {
            h = 2 + (c.b - c.r) / d;
        } else {
            h = 4 + (c.r - c.g) / d;
        }
        h /= 6;
        // Reds with more blue than green come out negative: (1, 0, 0.5) gives about -0.083, which
        // wraps to 0.917.
        if (h < 0) h += 1;
        // Adding 1 to a tiny negative hue can round to exactly 1, which is outside the range, so
        // it becomes 0.
        o.h = h >= 1 ? 0 : h;
    }
    return o;
}

Color FromHsva(const Hsva& in) {
    // Takes the fractional part, so hues outside 0 to 1 wrap: 1.25 acts as 0.25 and -0.25 as 0.75.
    const float h = (in.h - std::floor(in.h)) * 6.0f;
    const float s = Clamp01(in.s), v = Clamp01(in.v);
    // The fraction can round up to 1 for a tiny negative hue, giving 6; the remainder brings that
    // back to sector 0.
    const int i = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p, in.a};
        case 1:
            return {q, v, p, in.a};
        case 2:
            return {p, v, t, in.a};
        case 3:
            return {p, q, v, in.a};
        case 4:
            return {t, p, v, in.a};
        default:
            return {v, p, q, in.a};
    }
}

void ColorPicker::SetCurrentColor(Color c) {
    const Color old = color_;
    SetColorWithoutNotify(c);
    // Compared after the call, because clamping or ignored NaN components may leave the colour as
    // it was.
    if (!(color_ == old)) onColorChanged_.Raise(color_);
}

void ColorPicker::SetColorWithoutNotify(Color c) {
    auto keep = [](float v, float old) { return std::isnan(v) ? old : Clamp01(v); };
    c = Color{keep(c.r, color_.r), keep(c.g, color_.g), keep(c.b, color_.b), keep(c.a, color_.a)};
    Hsva h = ToHsva(c);
    if (h.s == 0 || h.v == 0) h.h = hsva_.h;  // a grey has no hue of its own: keep the bar where it was
    hsva_ = h;
    color_ = c;
    Refresh();
}

// Stores the HSV value as given instead of deriving it from RGB, so dragging value down to 0 keeps
// the hue and saturation for the way back up.
void ColorPicker::Apply(const Hsva& hsva, bool notify) {
    const Color old = color_;
    hsva_ = hsva;
    color_ = FromHsva(hsva_);
    Refresh();
    // Raised last, so listeners that read the picker see the new colour and marks.
    if (notify && !(color_ == old)) onColorChanged_.Raise(color_);
}

void ColorPicker::PickAt(Part part, Vector2 uv) {
    if (!IsInteractable() || std::isnan(uv.x) || std::isnan(uv.y)) return;
    uv = {Clamp01(uv.x), Clamp01(uv.y)};
    Hsva h = hsva_;
    switch (part) {
        case Part::Square:
            h.s = uv.x;
            h.v = uv.y;
            break;
        case Part::Hue:
            // Hue 1 is the same red as 0 and would wrap; staying just below keeps the mark at the
            // end of the bar.
            h.h = uv.y >= 1 ? 0.9999f : uv.y;
            break;
        case Part::Alpha:
            h.a = uv.x;
            break;
    }
    Apply(h, true);
}

void ColorPicker::Awake() {
    UiControl::Awake();
    // The parts must exist before Refresh, which paints their textures and places their marks.
    Build();
    Refresh();
}

void ColorPicker::Build() {
    World& world = GetWorld();
    Transform* self = &GetTransform();
    ShapeLibrary& shapes = UiSystem::Of(world).Shapes();
    auto part = [&](const char* name, Vector2 amin, Vector2 amax, Part p) -> Image& {
        Image& img = MakeImage(world, name, self, {}, {});
        UiRect& r = UiRect::Of(img.Owner());
        r.SetAnchors(amin, amax);
        // Insets each part by 4 units on every side, leaving a gap between neighbours.
        r.SetOffsets({4, 4}, {-4, -4});
        img.Owner().Add<ColorPickerArea>().Bind(*this, p);
        return img;
    };
    auto mark = [&](Image& parent, Vector2 size) -> Image& {
        Image& m =
            MakeImage(world, "Mark", &parent.GetTransform(), {}, size, Color::White(), shapes.Circle(64));
        // The mark sits on top of its part, so it must let touches through to the area underneath.
        m.SetRaycastTarget(false);
        return m;
    };
    square_ =
        std::make_shared<UiTexture>(kSquarePixels, kSquarePixels, UiPixelFormat::Rgba8, "colour square");
    Image& sq = part("Square", {0, 0.25f}, {0.78f, 1}, Part::Square);
    sq.SetSprite(std::make_shared<Sprite>(square_, "colour square"));
    squareImage_ = Ref<Image>(&sq);
    squareMark_ = Ref<Image>(&mark(sq, {28, 28}));
    Image& hue = part("Hue", {0.82f, 0.25f}, {1, 1}, Part::Hue);
    hue.SetSprite(std::make_shared<Sprite>(HueTexture(), "hue bar"));
    hueImage_ = Ref<Image>(&hue);
    hueMark_ = Ref<Image>(&mark(hue, {36, 14}));
    alphaBar_ = std::make_shared<UiTexture>(kBarPixels, 4, UiPixelFormat::Rgba8, "alpha bar");
    Image& alpha = part("Alpha", {0, 0}, {0.78f, 0.2f}, Part::Alpha);
    alpha.SetSprite(std::make_shared<Sprite>(alphaBar_, "alpha bar"));
    alphaImage_ = Ref<Image>(&alpha);
    alphaMark_ = Ref<Image>(&mark(alpha, {14, 36}));
    Image& swatch = MakeImage(world, "Swatch", self, {}, {}, color_, shapes.RoundedRect(12));
    UiRect& sr = UiRect::Of(swatch.Owner());
    sr.SetAnchors({0.82f, 0}, {1, 0.2f});
    sr.SetOffsets({4, 4}, {-4, -4});
    swatch.SetRaycastTarget(false);
    swatch_ = Ref<Image>(&swatch);
}

void ColorPicker::PaintSquare() {
    // The square depends on hue alone, so other changes skip the 64 x 64 repaint. The initial
    // painted hue of -1 matches no stored hue, which forces the first paint.
    if (!square_ || paintedHue_ == hsva_.h) return;
    paintedHue_ = hsva_.h;
    for (int y = 0; y < kSquarePixels; ++y)
        for (int x = 0; x < kSquarePixels; ++x) {
            // Dividing by the count less one makes the edge texels reach exactly 0 and 1, so full
            // saturation and value are shown.
            const Color c = FromHsva(
                {hsva_.h, float(x) / float(kSquarePixels - 1), float(y) / float(kSquarePixels - 1), 1});
            square_->SetRgba(x, y, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
        }
    square_->MarkChanged();
}

// Can run before Build, when a colour is set early: missing textures and marks are skipped, and
// Awake refreshes again once they exist.
void ColorPicker::Refresh() {
    PaintSquare();
    if (alphaBar_) {
        for (int x = 0; x < kBarPixels; ++x)
            for (int y = 0; y < 4; ++y)
                alphaBar_->SetRgba(x, y, ToByte(color_.r), ToByte(color_.g), ToByte(color_.b),
                                   ToByte(float(x) / float(kBarPixels - 1)));
        alphaBar_->MarkChanged();
    }
    auto place = [](Image* markImage, Vector2 at) {
        if (!markImage) return;
        UiRect& r = UiRect::Of(markImage->Owner());
        // Both anchors go to the same fraction of the part, so the mark keeps its relative place
        // if the picker is resized.
        r.SetAnchors(at, at);
        r.SetAnchoredPosition({});
    };
    place(squareMark_.Get(), {hsva_.s, hsva_.v});
    place(hueMark_.Get(), {0.5f, hsva_.h});
    place(alphaMark_.Get(), {hsva_.a, 0.5f});
    if (Image* s = swatch_.Get()) s->SetColor(color_);
}

void ColorPickerArea::Bind(ColorPicker& picker, ColorPicker::Part part) {
    picker_ = Ref<ColorPicker>(&picker);
    part_ = part;
}

void ColorPickerArea::Pick(const PointerEvent& e) {
    ColorPicker* p = picker_.Get();
    const UiRect* r = Owner().Find<UiRect>();
    Vector2 local;
    if (!p || !r || !r->ScreenPointToLocal(e.position, local)) return;
    const Rect rect = r->LocalRect();
    // An empty rectangle has no fraction to compute and would divide by 0 below.
    if (rect.width <= 0 || rect.height <= 0) return;
    // Measures from the rectangle's corner: local x 0 in a rectangle starting at -50 and 100 wide
    // gives 0.5. Drags beyond the edge go outside 0 to 1 and are clamped by PickAt.
    p->PickAt(part_, {(local.x - rect.x) / rect.width, (local.y - rect.y) / rect.height});
}

}  // namespace sb
