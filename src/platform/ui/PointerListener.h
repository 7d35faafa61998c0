// Ready-made receivers of pointer events that raise them as events, for screens that react to presses
// on an area (a start area, a close-on-tap backdrop) without a subclass of their own. PointerListener
// takes down, up and click; DragListener takes the drag moments, and only objects that carry one (or
// another drag handler) take drags away from a scroll view above them.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"

namespace sb {

class PointerListener final : public Component,
                              public PointerDownHandler,
                              public PointerUpHandler,
                              public PointerClickHandler {
public:
    Event<const PointerEvent&>& OnDown() { return down_; }
    Event<const PointerEvent&>& OnUp() { return up_; }
    Event<const PointerEvent&>& OnClick() { return click_; }

    void OnPointerDown(const PointerEvent& e) override { down_.Raise(e); }
    void OnPointerUp(const PointerEvent& e) override { up_.Raise(e); }
    void OnPointerClick(const PointerEvent& e) override { click_.Raise(e); }
    std::string_view TypeName() const override { return "PointerListener"; }

private:
    Event<const PointerEvent&> down_, up_, click_;
};

class DragListener final : public Component, public DragHandler {
public:
    Event<const PointerEvent&>& OnBegin() { return begin_; }
    Event<const PointerEvent&>& OnMove() { return drag_; }
    Event<const PointerEvent&>& OnEnd() { return end_; }

    void OnBeginDrag(const PointerEvent& e) override { begin_.Raise(e); }
    void OnDrag(const PointerEvent& e) override { drag_.Raise(e); }
    void OnEndDrag(const PointerEvent& e) override { end_.Raise(e); }
    std::string_view TypeName() const override { return "DragListener"; }

private:
    Event<const PointerEvent&> begin_, drag_, end_;
};

}  // namespace sb
