/*
 * Page events change only the mouse and finger state kept here; EndFrame hands that state to the
 * frame's InputState. SetScreen has to come before the events, since each position is converted on
 * arrival with the scale then in force. A mouse press no frame has seen is held until EndFrame has
 * fed it, with mousePressFed_ and mouseReleasePending_ tracking that.
 */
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
    // With a canvas 800 high and a buffer 1600 high, y = 100 becomes 1600 - 200 = 1400.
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

void WebInput::TouchDown(int64_t id, double x, double y) {
    fingers_.Down(id, ToPixels(x, y));
}

void WebInput::TouchMove(int64_t id, double x, double y) {
    fingers_.Move(id, ToPixels(x, y));
}

void WebInput::TouchUp(int64_t id, double x, double y) {
    fingers_.Up(id, ToPixels(x, y));
}

void WebInput::ReleaseAll() {
    if (mouseHeld_) {
        if (mousePressFed_)
            mouseHeld_ = false;
        else
            mouseReleasePending_ = true;
    }
    fingers_.ReleaseAll();
}

void WebInput::BeginFrame(InputState& in) {
    in.keyPressedThisFrame.fill(false);
}

void WebInput::EndFrame(InputState& in) {
    // On a touch screen the pointer follows the first finger (the UI reads the pointer).
    const FingerSlots::Finger* first = fingers_.First();
    // A finger already released still counts as pressed while its began flag is set, so a quick
    // tap reaches the pointer.
    if (first && !mouseHeld_)
        tracker_.Feed(in, !first->released || first->began, first->position);
    else
        tracker_.Feed(in, mouseHeld_, mousePosition_);
    mousePressFed_ = true;
    // Cleared only after the feed, so this frame sees the press and the next one feeds the
    // release.
    if (mouseReleasePending_) {
        mouseHeld_ = false;
        mouseReleasePending_ = false;
    }
    fingers_.Write(in);
}

}  // namespace sb
