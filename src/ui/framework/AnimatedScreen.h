// Base of every full-screen view the screen manager shows by key: an animated view that the views
// sorter keeps in draw order, whose show fires "Show" and hide fires "Hide", and whose buttons are
// wired when the show starts (InitializeButtons, after the show trigger) and unwired when a hide is
// asked for (DeinitializeButtons, before the hide trigger; not on HideImmediately). A game screen
// supplies ScreenKey, OnDataSet (runs before Initialize and before the buttons), InitializeButtons and
// DeinitializeButtons, and may extend Show or Hide.
#pragma once
#include <string_view>

#include "platform/core/Ref.h"
#include "ui/framework/AnimatedView.h"
#include "ui/framework/AnimationKeys.h"
#include "ui/framework/ISortableView.h"

namespace sb {

class UiRect;

class AnimatedScreen : public AnimatedView, public ISortableView {
public:
    using AnimatedView::Hide;
    void Show() override;
    void Hide() override;

    // The key the screen manager shows this screen by (read from the template's prototype too).
    virtual std::string_view ScreenKey() const = 0;

    // ---- ISortableView ----
    SortableViewType SortableType() const override { return SortableViewType::Screen; }
    int SortingOrder() const override { return sortingOrder_; }
    void SetSortingOrder(int order) override { sortingOrder_ = order; }
    float PositionZ() const override { return positionZ_; }
    void SetPositionZ(float z) override { positionZ_ = z; }
    // Moves the screen to depth PositionZ (keeping its x and y) and gives its canvas SortingOrder.
    void ApplySortableSettings() override;

    std::string_view TypeName() const override { return "AnimatedScreen"; }

protected:
    std::string_view ShowKey() const override { return AnimationKeys::Screen::Show; }
    std::string_view HideKey() const override { return AnimationKeys::Screen::Hide; }
    virtual void InitializeButtons() = 0;
    virtual void DeinitializeButtons() = 0;

    // The screen's rectangle (looked up on first use; added when it has none).
    UiRect& Rect();

private:
    Ref<UiRect> rect_;
    int sortingOrder_ = 0;
    float positionZ_ = 0;
};

}  // namespace sb
