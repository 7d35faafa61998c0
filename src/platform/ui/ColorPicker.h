// A colour picker control: a saturation / brightness square for the current hue, a hue bar, an alpha bar
// and a swatch of the current colour, built inside its rectangle when it wakes. Pressing or dragging in
// the square or a bar changes the colour while the picker is interactable; OnColorChanged is raised on
// every change, from the finger or from code.
#pragma once
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiTexture.h"

namespace sb {

class Image;

// Hue in [0, 1), saturation, value and alpha in [0, 1].
struct Hsva {
    float h = 0, s = 0, v = 1, a = 1;
};
Hsva ToHsva(Color c);
Color FromHsva(const Hsva& hsva);

class ColorPicker final : public UiControl {
public:
    Color CurrentColor() const { return color_; }
    // Components are clamped into [0, 1]; NaN components are ignored.
    void SetCurrentColor(Color c);
    void SetColorWithoutNotify(Color c);
    const Hsva& CurrentHsva() const { return hsva_; }
    Event<Color>& OnColorChanged() { return onColorChanged_; }

    enum class Part { Square, Hue, Alpha };
    // A pointer at `uv` (0..1 across the part) in one of the parts.
    void PickAt(Part part, Vector2 uv);

    std::string_view TypeName() const override { return "ColorPicker"; }

protected:
    void Awake() override;

private:
    void Apply(const Hsva& hsva, bool notify);
    void Build();
    void Refresh();
    void PaintSquare();

    Hsva hsva_;
    Color color_ = Color::White();
    float paintedHue_ = -1;
    UiTexturePtr square_;
    UiTexturePtr alphaBar_;
    Ref<Image> squareImage_, hueImage_, alphaImage_, swatch_, squareMark_, hueMark_, alphaMark_;
    Event<Color> onColorChanged_;
};

// One part of a colour picker: turns presses and drags into PickAt calls.
class ColorPickerArea final : public Component, public PointerDownHandler, public DragHandler {
public:
    void Bind(ColorPicker& picker, ColorPicker::Part part);
    void OnPointerDown(const PointerEvent& e) override { Pick(e); }
    void OnBeginDrag(const PointerEvent& e) override { Pick(e); }
    void OnDrag(const PointerEvent& e) override { Pick(e); }
    void OnEndDrag(const PointerEvent&) override {}
    std::string_view TypeName() const override { return "ColorPickerArea"; }

private:
    void Pick(const PointerEvent& e);
    Ref<ColorPicker> picker_;
    ColorPicker::Part part_ = ColorPicker::Part::Square;
};

}  // namespace sb
