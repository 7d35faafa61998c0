/*
 * Turns the down, move and up events of a touch screen into one touch list per frame. The events
 * update the slots in fingers_; Write then picks a phase for each finger in use and resets the
 * marks for the next frame. A released finger keeps its slot and number until Write has reported
 * Ended, so a frame's events come first and its single Write after them.
 */
#include "platform/core/FingerSlots.h"

namespace sb {

// Skips released fingers, so a device id that goes down again before its Ended is reported gets a
// new slot.
FingerSlots::Finger* FingerSlots::Find(int64_t deviceId) {
    for (Finger& f : fingers_)
        if (f.inUse && !f.released && f.deviceId == deviceId) return &f;
    return nullptr;
}

// Tries the numbers from 0 up: with fingers 0 and 2 down, the next gets 1. There are as many slots
// as numbers, so a free number implies a free slot.
FingerSlots::Finger* FingerSlots::New(int64_t deviceId) {
    for (int id = 0; id < InputState::kMaxTouches; ++id) {
        bool taken = false;
        for (const Finger& f : fingers_)
            taken = taken || (f.inUse && f.fingerId == id);
        if (taken) continue;
        for (Finger& f : fingers_) {
            if (f.inUse) continue;
            f = Finger{};
            f.inUse = true;
            f.deviceId = deviceId;
            f.fingerId = id;
            f.began = true;
            return &f;
        }
    }
    return nullptr;
}

void FingerSlots::Down(int64_t deviceId, Vector2 position) {
    if (Find(deviceId)) return;
    if (Finger* f = New(deviceId)) {
        f->position = position;
        f->reported = position;
    }
}

void FingerSlots::Move(int64_t deviceId, Vector2 position) {
    if (Finger* f = Find(deviceId)) {
        f->position = position;
        f->moved = true;
    }
}

void FingerSlots::Up(int64_t deviceId, Vector2 position) {
    if (Finger* f = Find(deviceId)) {
        f->position = position;
        f->moved = f->moved || !(f->position == f->reported);
        f->released = true;
    }
}

void FingerSlots::ReleaseAll() {
    for (Finger& f : fingers_)
        if (f.inUse) f.released = true;
}

bool FingerSlots::Any() const {
    for (const Finger& f : fingers_)
        if (f.inUse) return true;
    return false;
}

const FingerSlots::Finger* FingerSlots::First() const {
    const Finger* first = nullptr;
    for (const Finger& f : fingers_)
        if (f.inUse && (!first || f.fingerId < first->fingerId)) first = &f;
    return first;
}

void FingerSlots::Write(InputState& in) {
    if (!Any()) return;
    int count = 0;
    for (Finger& f : fingers_) {
        if (!f.inUse) continue;
        Touch& t = in.touches[static_cast<size_t>(count++)];
        t.fingerId = f.fingerId;
        t.position = f.position;
        t.deltaPosition = f.began ? Vector2{} : f.position - f.reported;
        if (f.began)
            t.phase = TouchPhase::Began;
        else if (f.released)
            t.phase = TouchPhase::Ended;
        else
            t.phase = f.moved && !(t.deltaPosition == Vector2{}) ? TouchPhase::Moved : TouchPhase::Stationary;
        // A tap that went down and up between two Writes reports Began now and Ended next time, so
        // its slot must stay in use until then.
        const bool endsNow = f.released && !f.began;
        f.reported = f.position;
        f.began = false;
        f.moved = false;
        if (endsNow) f.inUse = false;  // Ended was reported; the slot is free next frame
    }
    in.touchCount = count;
}

}  // namespace sb
