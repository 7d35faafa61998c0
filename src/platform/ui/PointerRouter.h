// Turns the first touch (or the mouse pointer) into UI pointer events: a press finds the top-most hit
// graphic and, from its object upwards, the objects that handle pointer-down, click and drag; moving
// beyond the input system's drag threshold begins a drag (a press held by another object is released
// without a click); releasing sends up, then click (same object, not taken over), then end of drag.
// Switching the input system off during a press ends it at once: up and end of drag, never a click.
#pragma once
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace sb {

class Component;
class GameObject;
class UiInputSystem;
class UiSystem;

class PointerRouter {
public:
    explicit PointerRouter(UiSystem& ui) : ui_(ui) {}

    // One frame of routing; `system` is the active input event system (nullptr: UI input is off).
    void Step(const InputState& input, const UiInputSystem* system);
    // Ends the current press without a click (up and end of drag are still sent).
    void Cancel();

    bool Pressed() const { return pressActive_; }
    bool Dragging() const { return dragging_; }
    // The object holding the current press (pointer-down or click handler), if any.
    GameObject* PressObject() const { return press_.Get(); }

    // The first object from `start` upwards with an enabled component implementing H.
    template <class H>
    GameObject* FindHandler(GameObject* start);

private:
    void Press(Vector2 pos);
    void Move(Vector2 pos, float threshold);
    void Release(Vector2 pos);
    template <class H, class F>
    void Send(GameObject* target, F&& call);

    UiSystem& ui_;
    bool wasDown_ = false;
    bool pressActive_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Vector2 last_;
    PointerEvent event_;
    Ref<GameObject> press_;
    Ref<GameObject> drag_;
    std::vector<Component*> scratch_;
    std::vector<Ref<Component>> targets_;
};

}  // namespace sb
