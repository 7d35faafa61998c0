/*
 * Follows one pointer from frame to frame and turns its changes into handler calls. Step compares
 * the current state with wasDown_ and runs Press, Move or Release; Press picks the press and drag
 * targets, which the later stages use through weak references. Handlers may destroy objects, so
 * targets are read again after calls that could have removed them. Cancel ends a press early
 * without a click.
 */
#include "platform/ui/PointerRouter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiInputSystem.h"
#include "platform/ui/UiSystem.h"

namespace sb {

// Walks from start up through its parents and stops at the first object with an active, enabled
// component that implements H. A null start gives null.
template <class H>
GameObject* PointerRouter::FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent()) {
        GameObject& go = t->Owner();
        scratch_.clear();
        go.FindAll<Component>(scratch_);
        for (Component* c : scratch_)
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return &go;
    }
    return nullptr;
}

// The template's body is in this source file, so other files can link against it just for the
// handler types instantiated here.
template GameObject* PointerRouter::FindHandler<PointerDownHandler>(GameObject*);
template GameObject* PointerRouter::FindHandler<PointerUpHandler>(GameObject*);
template GameObject* PointerRouter::FindHandler<PointerClickHandler>(GameObject*);
template GameObject* PointerRouter::FindHandler<DragHandler>(GameObject*);

template <class H, class F>
void PointerRouter::Send(GameObject* target, F&& call) {
    if (!target) return;
    // Handlers may destroy objects or add components while they run: hold weak handles.
    targets_.clear();
    scratch_.clear();
    target->FindAll<Component>(scratch_);
    for (Component* c : scratch_)
        if (dynamic_cast<H*>(c)) targets_.emplace_back(c);
    // Whether a component is enabled is checked right before its call, not while collecting, so an
    // earlier handler can still switch off or destroy a later one.
    for (size_t i = 0; i < targets_.size(); ++i) {
        Component* c = targets_[i].Get();
        if (!c || !c->IsActiveAndEnabled() || c->IsDestroyPending()) continue;
        call(*dynamic_cast<H*>(c));
    }
    targets_.clear();
}

void PointerRouter::Step(const InputState& input, const UiInputSystem* system) {
    bool down;
    Vector2 pos;
    if (input.touchCount > 0) {
        const Touch& t = input.GetTouch(0);
        down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        pos = t.position;
    } else {
        down = input.pointerHeld;
        pos = input.pointerPosition;
    }
    if (!system) {
        // No UI input at all; a press in progress ends without a click. A press that was already held
        // when input comes back is not picked up half-way.
        if (pressActive_) Cancel();
        wasDown_ = down;
        return;
    }
    // Works on changes of state. After Cancel with the finger still down, wasDown_ stays true
    // while pressActive_ is false, so nothing is sent until the pointer lifts and presses again.
    if (down && !wasDown_) {
        Press(pos);
    } else if (down && wasDown_ && pressActive_) {
        Move(pos, system->DragThreshold());
    } else if (!down && wasDown_ && pressActive_) {
        Release(pos);
    }
    wasDown_ = down;
}

// A press that hits nothing is still active, with empty targets, so its moves and release send no
// events.
void PointerRouter::Press(Vector2 pos) {
    Graphic* hit = ui_.Raycast(pos);
    GameObject* hitObject = hit ? &hit->Owner() : nullptr;
    event_ = PointerEvent{pos, {}, pos, false, 0};
    last_ = pos;
    pressActive_ = true;
    dragging_ = false;
    eligibleForClick_ = true;

    ui_.PressedOn(hitObject);  // a press outside the focused text field ends its editing

    GameObject* down = FindHandler<PointerDownHandler>(hitObject);
    GameObject* click = FindHandler<PointerClickHandler>(hitObject);
    drag_ = Ref<GameObject>(FindHandler<DragHandler>(hitObject));
    // The down handler's object takes precedence. Release clicks just when the click handler it
    // finds is this same object, so a child handling only down keeps a parent's click from firing.
    press_ = Ref<GameObject>(down ? down : click);
    if (down) Send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(event_); });
}

void PointerRouter::Move(Vector2 pos, float threshold) {
    event_.delta = pos - last_;
    event_.position = pos;
    if (event_.delta == Vector2{}) return;
    last_ = pos;
    GameObject* drag = drag_.Get();
    // Distance is measured from where the press began, so slow movement adds up: with a threshold
    // of 10, steps of 4 pixels in one direction begin the drag on the third, at 12.
    if (!dragging_ && drag && (pos - event_.pressPosition).Length() >= threshold) {
        dragging_ = true;
        event_.dragging = true;
        Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(event_); });
        GameObject* press = press_.Get();
        // When one object handles both press and drag it keeps the press, and can still be clicked
        // on release.
        if (press && press != drag_.Get()) {
            // The drag takes the press over: the pressed object lets go and will not be clicked.
            Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(event_); });
            press_.Reset();
            eligibleForClick_ = false;
        }
    }
    // The move that begins a drag also sends its first OnDrag, right after OnBeginDrag.
    if (dragging_) {
        if (GameObject* d = drag_.Get()) Send<DragHandler>(d, [&](DragHandler& h) { h.OnDrag(event_); });
    }
}

void PointerRouter::Release(Vector2 pos) {
    event_.delta = pos - last_;
    event_.position = pos;
    last_ = pos;
    GameObject* press = press_.Get();
    if (press) Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(event_); });
    // Read again because the up handler may have destroyed the object.
    press = press_.Get();
    if (press && eligibleForClick_) {
        // A fresh raycast finds what is under the pointer now, so sliding off the pressed object
        // before letting go gives no click.
        Graphic* hit = ui_.Raycast(pos);
        GameObject* clickHere = FindHandler<PointerClickHandler>(hit ? &hit->Owner() : nullptr);
        if (clickHere == press)
            Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(event_); });
    }
    if (dragging_) {
        if (GameObject* d = drag_.Get()) Send<DragHandler>(d, [&](DragHandler& h) { h.OnEndDrag(event_); });
    }
    press_.Reset();
    drag_.Reset();
    pressActive_ = false;
    dragging_ = false;
}

// Sends up and end of drag with the position of the last handled event, as no new one is given.
// wasDown_ is left alone for Step to manage.
void PointerRouter::Cancel() {
    if (!pressActive_) return;
    eligibleForClick_ = false;
    if (GameObject* press = press_.Get())
        Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(event_); });
    if (dragging_) {
        if (GameObject* d = drag_.Get()) Send<DragHandler>(d, [&](DragHandler& h) { h.OnEndDrag(event_); });
    }
    press_.Reset();
    drag_.Reset();
    pressActive_ = false;
    dragging_ = false;
}

}  // namespace sb
