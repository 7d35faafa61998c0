// Turns the page's pointer events into the frame's InputState: the mouse is the first touch (through
// PointerTouchTracker), each finger on a touch screen is a touch of its own (numbered from 0 as phones
// do), and the canvas's drawing buffer is the screen. The page reports positions in CSS pixels from the
// canvas's top-left corner; the engine wants buffer pixels from the bottom-left, so every position is
// scaled by the buffer-to-CSS ratio and flipped here. A press and release between two frames still
// give the game one frame of Began and one of Ended. Plain C++ (no browser calls), so it is tested
// natively.
#pragma once
#include <array>
#include <cstdint>

#include "platform/core/FingerSlots.h"
#include "platform/core/Input.h"

namespace sb {

class WebInput {
public:
    // Canvas size in CSS pixels and of its drawing buffer in pixels (larger by the device pixel ratio).
    void SetScreen(InputState& in, double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);

    void MouseDown(double x, double y);
    void MouseMove(double x, double y);
    void MouseUp(double x, double y);
    // `id` is the browser's touch identifier.
    void TouchDown(int64_t id, double x, double y);
    void TouchMove(int64_t id, double x, double y);
    void TouchUp(int64_t id, double x, double y);
    // The page lost the pointer (hidden tab, lost focus): every press ends.
    void ReleaseAll();

    // Clears the one-frame flags, then writes the frame's touches and pointer.
    void BeginFrame(InputState& in);
    void EndFrame(InputState& in);

private:
    Vector2 ToPixels(double x, double y) const;

    PointerTouchTracker tracker_;
    bool mouseHeld_ = false;
    bool mousePressFed_ = true;  // the current press was seen by at least one frame
    bool mouseReleasePending_ = false;
    Vector2 mousePosition_;
    FingerSlots fingers_;
    double scaleX_ = 1, scaleY_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
};

}  // namespace sb
