// Turns SDL events into the frame's InputState: the mouse is the first touch (through
// PointerTouchTracker), touch-screen fingers are touches of their own, Escape / F12 / Back / Space /
// Enter (without Alt) set their key flags, the arrow keys and A/D are held steering keys, and the
// window's drawable size is the screen (the whole of it is the safe area).
//
// SDL reports window points with the origin at the top-left; the engine wants drawable pixels with the
// origin at the bottom-left, so every position is converted here. A press and release that both arrive
// between two frames still give the game one frame of Began and one of Ended.
#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Input.h"

union SDL_Event;

namespace sb {

class DesktopInput {
public:
    // Window size in points and drawable size in pixels (they differ on high-density screens).
    void SetScreen(InputState& in, int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Clears the one-frame flags before this frame's events are handled.
    void BeginFrame(InputState& in);
    void Handle(const SDL_Event& event, InputState& in);
    // Writes the frame's touches and pointer.
    void EndFrame(InputState& in);

private:
    struct Finger {
        bool inUse = false;
        int64_t sdlId = 0;
        int fingerId = 0;
        Vector2 position;
        Vector2 reported;  // position at the last frame it was reported
        bool began = false;
        bool moved = false;
        bool released = false;
    };

    Vector2 ToPixels(float x, float y) const;
    Vector2 NormalizedToPixels(float x, float y) const;
    Finger* FindFinger(int64_t sdlId);
    Finger* NewFinger(int64_t sdlId);
    void ReleaseMouse();
    static void SetSteeringKey(int32_t key, bool down, InputState& in);

    PointerTouchTracker tracker_;
    bool mouseHeld_ = false;
    bool mousePressFed_ = true;  // the current press was seen by at least one frame
    bool mouseReleasePending_ = false;
    Vector2 mousePosition_;
    std::array<Finger, InputState::kMaxTouches> fingers_{};
    float pointScaleX_ = 1, pointScaleY_ = 1;
    int pixelWidth_ = 720, pixelHeight_ = 1280;
};

}  // namespace sb
