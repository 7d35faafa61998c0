#include "backends/desktop/DesktopInput.h"

#include <SDL2/SDL.h>

namespace sb {
namespace {

int KeyIndex(Key k) {
    return static_cast<int>(k);
}

}  // namespace

void DesktopInput::SetScreen(InputState& in, int windowWidth, int windowHeight, int pixelWidth,
                             int pixelHeight) {
    pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
    pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
    pointScaleX_ = windowWidth > 0 ? float(pixelWidth_) / float(windowWidth) : 1.0f;
    pointScaleY_ = windowHeight > 0 ? float(pixelHeight_) / float(windowHeight) : 1.0f;
    in.SetScreen(pixelWidth_, pixelHeight_);
}

void DesktopInput::BeginFrame(InputState& in) {
    in.keyPressedThisFrame.fill(false);
    in.wheelDelta = {};
}

Vector2 DesktopInput::ToPixels(float x, float y) const {
    return {x * pointScaleX_, float(pixelHeight_) - y * pointScaleY_};
}

Vector2 DesktopInput::NormalizedToPixels(float x, float y) const {
    return {x * float(pixelWidth_), (1.0f - y) * float(pixelHeight_)};
}

DesktopInput::Finger* DesktopInput::FindFinger(int64_t sdlId) {
    for (Finger& f : fingers_)
        if (f.inUse && !f.released && f.sdlId == sdlId) return &f;
    return nullptr;
}

DesktopInput::Finger* DesktopInput::NewFinger(int64_t sdlId) {
    // The lowest finger id not in use, as phones number their touches.
    for (int id = 0; id < InputState::kMaxTouches; ++id) {
        bool taken = false;
        for (const Finger& f : fingers_)
            taken = taken || (f.inUse && f.fingerId == id);
        if (taken) continue;
        for (Finger& f : fingers_) {
            if (f.inUse) continue;
            f = Finger{};
            f.inUse = true;
            f.sdlId = sdlId;
            f.fingerId = id;
            f.began = true;
            return &f;
        }
    }
    return nullptr;  // more fingers than the engine tracks: the extra one is ignored
}

// The arrow keys and A/D steer; a key counts as held from its press to its release.
void DesktopInput::SetSteeringKey(int32_t key, bool down, InputState& in) {
    if (key == SDLK_LEFT || key == SDLK_a) in.keyHeld[KeyIndex(Key::Left)] = down;
    if (key == SDLK_RIGHT || key == SDLK_d) in.keyHeld[KeyIndex(Key::Right)] = down;
}

void DesktopInput::ReleaseMouse() {
    if (!mouseHeld_) return;
    if (mousePressFed_)
        mouseHeld_ = false;
    else
        mouseReleasePending_ = true;  // keep it held for the one frame that reports Began
}

void DesktopInput::Handle(const SDL_Event& e, InputState& in) {
    switch (e.type) {
        case SDL_QUIT:
            in.quitRequested = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE) in.keyPressedThisFrame[KeyIndex(Key::Escape)] = true;
            if (e.key.keysym.sym == SDLK_F12) in.keyPressedThisFrame[KeyIndex(Key::F12)] = true;
            if (e.key.keysym.sym == SDLK_AC_BACK) in.keyPressedThisFrame[KeyIndex(Key::Back)] = true;
            SetSteeringKey(e.key.keysym.sym, true, in);
            break;
        case SDL_KEYUP:
            SetSteeringKey(e.key.keysym.sym, false, in);
            break;
        case SDL_MOUSEWHEEL: {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            in.wheelDelta += Vector2{float(e.wheel.x), float(e.wheel.y)} * flip;
            break;
        }
        case SDL_MOUSEMOTION:
            mousePosition_ = ToPixels(float(e.motion.x), float(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mousePosition_ = ToPixels(float(e.button.x), float(e.button.y));
            if (mouseReleasePending_) {
                mouseReleasePending_ = false;  // pressed again before any frame saw the release
            } else if (!mouseHeld_) {
                mouseHeld_ = true;
                mousePressFed_ = false;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mousePosition_ = ToPixels(float(e.button.x), float(e.button.y));
            ReleaseMouse();
            break;
        case SDL_WINDOWEVENT:
            // A drag that leaves with the focus ends rather than sticking.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseMouse();
                in.keyHeld.fill(false);
            }
            break;
        case SDL_FINGERDOWN:
            if (FindFinger(int64_t(e.tfinger.fingerId))) break;  // already down
            if (Finger* f = NewFinger(int64_t(e.tfinger.fingerId))) {
                f->position = NormalizedToPixels(e.tfinger.x, e.tfinger.y);
                f->reported = f->position;
            }
            break;
        case SDL_FINGERMOTION:
            if (Finger* f = FindFinger(int64_t(e.tfinger.fingerId))) {
                f->position = NormalizedToPixels(e.tfinger.x, e.tfinger.y);
                f->moved = true;
            }
            break;
        case SDL_FINGERUP:
            if (Finger* f = FindFinger(int64_t(e.tfinger.fingerId))) {
                f->position = NormalizedToPixels(e.tfinger.x, e.tfinger.y);
                f->moved = f->moved || !(f->position == f->reported);
                f->released = true;
            }
            break;
        default:
            break;
    }
}

void DesktopInput::EndFrame(InputState& in) {
    tracker_.Feed(in, mouseHeld_, mousePosition_);
    mousePressFed_ = true;
    if (mouseReleasePending_) {
        mouseHeld_ = false;
        mouseReleasePending_ = false;
    }

    bool anyFinger = false;
    for (const Finger& f : fingers_)
        anyFinger = anyFinger || f.inUse;
    if (!anyFinger) return;

    // Fingers on a touch screen are the touches; the pointer keeps following the mouse (SDL moves it
    // with the first finger too).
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
