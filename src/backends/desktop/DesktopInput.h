// Turns SDL events into the frame's InputState: the mouse is the first touch (through
// PointerTouchTracker), touch-screen fingers are touches of their own, Escape / F12 / Back / Space /
// Enter (without Alt) set their key flags, the arrow keys and A/D are held steering keys, and the game's
// picture in the window's drawable is the screen (the whole of it is the safe area). It also decides
// whether the mouse pointer shows: hidden while the keyboard steers, shown again as soon as the mouse
// moves.
//
// SDL reports window points with the origin at the top-left; the engine wants pixels of the picture
// with the origin at its bottom-left (the picture may be letterboxed inside the drawable), so every
// position is converted here. A press and release that both arrive between two frames still give the
// game one frame of Began and one of Ended.
#pragma once
#include <array>
#include <cstdint>

#include "backends/desktop/PortraitLayout.h"
#include "platform/core/FingerSlots.h"
#include "platform/core/Input.h"

union SDL_Event;

namespace sb {

class DesktopInput {
public:
    // Window size in points and drawable size in pixels (they differ on high-density screens), and the
    // game's picture in the drawable (pixels from its bottom-left; empty: the whole drawable).
    void SetScreen(InputState& in, int windowWidth, int windowHeight, int pixelWidth, int pixelHeight,
                   PixelBox picture = {});
    // Clears the one-frame flags before this frame's events are handled.
    void BeginFrame(InputState& in);
    void Handle(const SDL_Event& event, InputState& in);
    // Writes the frame's touches and pointer.
    void EndFrame(InputState& in);
    // Whether the mouse pointer should be hidden now.
    bool PointerHidden() const { return pointerHidden_; }

private:
    Vector2 ToPixels(float x, float y) const;
    Vector2 NormalizedToPixels(float x, float y) const;
    void ReleaseMouse();
    static void SetSteeringKey(int32_t key, bool down, InputState& in);

    PointerTouchTracker tracker_;
    bool mouseHeld_ = false;
    bool mousePressFed_ = true;  // the current press was seen by at least one frame
    bool mouseReleasePending_ = false;
    Vector2 mousePosition_;
    FingerSlots fingers_;
    float pointScaleX_ = 1, pointScaleY_ = 1;
    int pixelWidth_ = 720, pixelHeight_ = 1280;
    PixelBox picture_{0, 0, 720, 1280};
    bool pointerHidden_ = false;
};

}  // namespace sb
