// An image: a sprite (or plain colour when it has none) drawn over its rectangle, stretched or
// nine-sliced, optionally filled to a fraction horizontally, vertically or radially (progress bars,
// count-down rings). The fill is applied when the draw list is built; the sprite keeps its pixels.
#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace sb {

enum class ImageMode {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // nine-slice: the sprite's border stays unstretched
};

enum class FillMethod {
    None,        // always whole; the fill fraction is kept but not drawn
    Horizontal,  // origin 0: from the left edge, 1: from the right edge
    Vertical,    // origin 0: from the bottom edge, 1: from the top edge
    Radial,      // a sweep around the centre; origin 0: top, 1: right, 2: bottom, 3: left
};

class Image final : public Graphic {
public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    // Sizes the rectangle to the sprite's native size (nothing without a sprite).
    void SetNativeSize();

    ImageMode Mode() const { return mode_; }
    void SetMode(ImageMode mode) { mode_ = mode; }
    // Keeps the sprite's proportions inside the rectangle (Simple mode), centred.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    // Clamped into [0, 1]; NaN is ignored.
    void SetFillAmount(float amount);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }

    void Draw(UiMeshWriter& out, const UiDrawContext& ctx) override;
    std::string_view TypeName() const override { return "Image"; }

private:
    void DrawRadial(UiMeshWriter& out, Rect r, Rect uv, Color c, uint32_t tex) const;

    SpritePtr sprite_;
    ImageMode mode_ = ImageMode::Simple;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
};

}  // namespace sb
