// Pointer events of the UI and the handler interfaces a component implements to receive them. The
// router sends each event to the first object, from the hit graphic up through its parents, that has an
// enabled component implementing the matching interface; every such component on that object receives
// it. Order for one press: down; [begin drag, drag...]; up, then click (when the press was not taken
// over by a drag elsewhere and ends on the same object), then end drag.
#pragma once
#include "platform/core/Math.h"

namespace sb {

class GameObject;

struct PointerEvent {
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // pixels moved since the previous event of this press
    Vector2 pressPosition;  // where the press began
    bool dragging = false;  // a drag has begun for this press
    int pointerId = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// All three drag moments go to the object found for the press.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
    virtual void OnDrag(const PointerEvent& e) = 0;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};

}  // namespace sb
