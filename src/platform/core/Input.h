// Raw input state for one frame, written by the backend before the frame runs: touches (the mouse is
// the first touch on the desktop), the pointer, keys pressed this frame (the developer shortcuts, pause)
// and keys held down (steering from the keyboard), and the screen.
#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace sb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;  // pixels, origin at the bottom-left of the screen
    Vector2 deltaPosition;
};

// Left and Right stand for the arrow keys and for A and D.
enum class Key { Escape, F12, Back, Left, Right, Count };

struct InputState {
    static constexpr int kMaxTouches = 10;
    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;
    Vector2 pointerPosition;
    bool pointerHeld = false;
    bool pointerPressedThisFrame = false;
    bool pointerReleasedThisFrame = false;
    std::array<bool, static_cast<size_t>(Key::Count)> keyPressedThisFrame{};
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{};
    // Mouse wheel notches turned this frame (y > 0: away from the user, x > 0: to the right).
    Vector2 wheelDelta;
    int screenWidth = 1080;
    int screenHeight = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    bool quitRequested = false;

    const Touch& GetTouch(int i) const { return touches[static_cast<size_t>(i)]; }
    bool KeyPressed(Key k) const { return keyPressedThisFrame[static_cast<size_t>(k)]; }
    bool KeyHeld(Key k) const { return keyHeld[static_cast<size_t>(k)]; }
    void SetScreen(int w, int h) {
        screenWidth = w;
        screenHeight = h;
        safeArea = Rect{0, 0, float(w), float(h)};
    }
};

// Builds a frame's touch list from a pointer that is held or not (the mouse, a scripted bot, tests).
class PointerTouchTracker {
public:
    void Feed(InputState& in, bool held, Vector2 position) {
        in.pointerPressedThisFrame = held && !wasHeld_;
        in.pointerReleasedThisFrame = !held && wasHeld_;
        in.pointerHeld = held;
        in.pointerPosition = position;
        if (held || wasHeld_) {
            Touch& t = in.touches[0];
            t.fingerId = 0;
            t.deltaPosition = wasHeld_ ? position - last_ : Vector2{};
            t.position = position;
            if (!wasHeld_)
                t.phase = TouchPhase::Began;
            else if (!held)
                t.phase = TouchPhase::Ended;
            else
                t.phase = (t.deltaPosition == Vector2{}) ? TouchPhase::Stationary : TouchPhase::Moved;
            in.touchCount = 1;
        } else {
            in.touchCount = 0;
        }
        wasHeld_ = held;
        last_ = position;
    }

private:
    bool wasHeld_ = false;
    Vector2 last_;
};

}  // namespace sb
