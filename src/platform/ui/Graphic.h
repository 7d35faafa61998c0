// Base of everything a canvas draws (images, labels) and of the touch-only area: a colour, a tint that
// controls use for their pressed / disabled looks (multiplied into the colour), and whether the graphic
// catches touches. A graphic covers its object's UiRect; subclasses write their quads when the canvas
// builds its draw list.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sb {

class UiMeshWriter;
class UiRect;
class UiSystem;

// What a graphic needs while it writes its quads.
struct UiDrawContext {
    UiSystem& ui;
    float alpha = 1;       // product of the group alphas above the graphic
    float pixelScale = 1;  // screen pixels per local unit (for crisp text)
};

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // Multiplied into the colour; set by controls for their visual states.
    Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // The colour a vertex gets: colour x tint, alpha x the groups' alpha.
    Color EffectiveColor(float groupAlpha) const;

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    UiRect* GetRect() const;

    // Writes the graphic's quads (local coordinates of its rectangle; the writer maps them to pixels).
    virtual void Draw(UiMeshWriter& out, const UiDrawContext& ctx) = 0;
    // Whether a point of the rectangle's local space hits the graphic (default: inside the rectangle).
    virtual bool HitTestLocal(Vector2 local) const;

protected:
    void Awake() override;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    mutable Ref<UiRect> rect_;  // the object's rectangle, looked up once
    bool raycastTarget_ = true;
};

// A graphic that catches touches and draws nothing (an invisible button area, a full-screen blocker).
class TouchArea : public Graphic {
public:
    void Draw(UiMeshWriter&, const UiDrawContext&) override {}
    std::string_view TypeName() const override { return "TouchArea"; }
};

}  // namespace sb
