#include "backends/web/WebInput.h"

namespace sb {

void WebInput::SetScreen(InputState& in, double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
    pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
    scaleX_ = cssWidth > 0 ? double(pixelWidth_) / cssWidth : 1.0;
    scaleY_ = cssHeight > 0 ? double(pixelHeight_) / cssHeight : 1.0;
    if (in.screenWidth != pixelWidth_ || in.screenHeight != pixelHeight_)
        in.SetScreen(pixelWidth_, pixelHeight_);
}

Vector2 WebInput::ToPixels(double x, double y) const {
    return {float(x * scaleX_), float(double(pixelHeight_) - y * scaleY_)};
}

void WebInput::MouseDown(double x, double y) {
    mousePosition_ = ToPixels(x, y);
    if (mouseReleasePending_) {
        mouseReleasePending_ = false;  // pressed again before any frame saw the release
    } else if (!mouseHeld_) {
        mouseHeld_ = true;
        mousePressFed_ = false;
    }
}

void WebInput::MouseMove(double x, double y) {
    mousePosition_ = ToPixels(x, y);
}

void WebInput::MouseUp(double x, double y) {
    mousePosition_ = ToPixels(x, y);
    if (!mouseHeld_) return;
    if (mousePressFed_)
        mouseHeld_ = false;
    else
        mouseReleasePending_ = true;  // keep it held for the one frame that reports Began
}

WebInput::Finger* WebInput::FindFinger(int64_t id) {
    for (Finger& f : fingers_)
        if (f.inUse && !f.released && f.browserId == id) return &f;
    return nullptr;
}

WebInput::Finger* WebInput::NewFinger(int64_t id) {
    // The lowest finger id not in use.
    for (int fid = 0; fid < InputState::kMaxTouches; ++fid) {
        bool taken = false;
        for (const Finger& f : fingers_)
            taken = taken || (f.inUse && f.fingerId == fid);
        if (taken) continue;
        for (Finger& f : fingers_) {
            if (f.inUse) continue;
            f = Finger{};
            f.inUse = true;
            f.browserId = id;
            f.fingerId = fid;
            f.began = true;
            return &f;
        }
    }
    return nullptr;  // more fingers than the engine tracks: the extra one is ignored
}

void WebInput::TouchDown(int64_t id, double x, double y) {
    if (FindFinger(id)) return;  // already down
    if (Finger* f = NewFinger(id)) {
        f->position = ToPixels(x, y);
        f->reported = f->position;
    }
}

void WebInput::TouchMove(int64_t id, double x, double y) {
    if (Finger* f = FindFinger(id)) {
        f->position = ToPixels(x, y);
        f->moved = true;
    }
}

void WebInput::TouchUp(int64_t id, double x, double y) {
    if (Finger* f = FindFinger(id)) {
        f->position = ToPixels(x, y);
        f->moved = f->moved || !(f->position == f->reported);
        f->released = true;
    }
}

void WebInput::ReleaseAll() {
    if (mouseHeld_) {
        if (mousePressFed_)
            mouseHeld_ = false;
        else
            mouseReleasePending_ = true;
    }
    for (Finger& f : fingers_)
        if (f.inUse) f.released = true;
}

void WebInput::BeginFrame(InputState& in) {
    in.keyPressedThisFrame.fill(false);
}

void WebInput::EndFrame(InputState& in) {
    // On a touch screen the pointer follows the first finger (the UI reads the pointer).
    const Finger* first = nullptr;
    for (const Finger& f : fingers_)
        if (f.inUse && (!first || f.fingerId < first->fingerId)) first = &f;
    if (first && !mouseHeld_)
        tracker_.Feed(in, !first->released || first->began, first->position);
    else
        tracker_.Feed(in, mouseHeld_, mousePosition_);
    mousePressFed_ = true;
    if (mouseReleasePending_) {
        mouseHeld_ = false;
        mouseReleasePending_ = false;
    }
    if (!first) return;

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
        const bool endsNow = f.released && !f.began;
        f.reported = f.position;
        f.began = false;
        f.moved = false;
        if (endsNow) f.inUse = false;  // Ended was reported; the slot is free next frame
    }
    in.touchCount = count;
}

}  // namespace sb
