#include "backends/desktop/DesktopInput.h"

#include <SDL2/SDL.h>

namespace sb {
namespace {

int KeyIndex(Key k) {
    return static_cast<int>(k);
}

bool SteeringKey(SDL_Keycode k) {
    return k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_UP || k == SDLK_DOWN || k == SDLK_a || k == SDLK_d;
}

}  // namespace

void DesktopInput::SetScreen(InputState& in, int windowWidth, int windowHeight, int pixelWidth,
                             int pixelHeight, PixelBox picture) {
    pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
    pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
    pointScaleX_ = windowWidth > 0 ? float(pixelWidth_) / float(windowWidth) : 1.0f;
    pointScaleY_ = windowHeight > 0 ? float(pixelHeight_) / float(windowHeight) : 1.0f;
    picture_ = picture.width > 0 && picture.height > 0 ? picture : PixelBox{0, 0, pixelWidth_, pixelHeight_};
    in.SetScreen(picture_.width, picture_.height);
}

void DesktopInput::BeginFrame(InputState& in) {
    in.keyPressedThisFrame.fill(false);
    in.wheelDelta = {};
}

Vector2 DesktopInput::ToPixels(float x, float y) const {
    return {x * pointScaleX_ - float(picture_.x), float(pixelHeight_) - y * pointScaleY_ - float(picture_.y)};
}

Vector2 DesktopInput::NormalizedToPixels(float x, float y) const {
    return {x * float(pixelWidth_) - float(picture_.x), (1.0f - y) * float(pixelHeight_) - float(picture_.y)};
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
            if (SteeringKey(e.key.keysym.sym)) pointerHidden_ = true;
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE) in.keyPressedThisFrame[KeyIndex(Key::Escape)] = true;
            if (e.key.keysym.sym == SDLK_F12) in.keyPressedThisFrame[KeyIndex(Key::F12)] = true;
            if (e.key.keysym.sym == SDLK_AC_BACK) in.keyPressedThisFrame[KeyIndex(Key::Back)] = true;
            if (e.key.keysym.sym == SDLK_SPACE) in.keyPressedThisFrame[KeyIndex(Key::Space)] = true;
            // Enter with Alt held is the window's business (full screen), not the game's.
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT) == 0)
                in.keyPressedThisFrame[KeyIndex(Key::Enter)] = true;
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
            // The pointer that a finger drags on a touch screen stays as it is.
            if (e.motion.which != SDL_TOUCH_MOUSEID) pointerHidden_ = false;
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
            fingers_.Down(int64_t(e.tfinger.fingerId), NormalizedToPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            fingers_.Move(int64_t(e.tfinger.fingerId), NormalizedToPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            fingers_.Up(int64_t(e.tfinger.fingerId), NormalizedToPixels(e.tfinger.x, e.tfinger.y));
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

    // Fingers on a touch screen are the touches; the pointer keeps following the mouse (SDL moves it
    // with the first finger too).
    fingers_.Write(in);
}

}  // namespace sb
