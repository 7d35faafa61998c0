// The fingers of a touch screen as a backend sees them (down, moved, up by the device's own id) turned
// into the frame's touch list: each finger keeps the lowest finger number free when it went down, as
// phones number their touches, reports Began for exactly one frame and Ended for one, and its slot is
// free the frame after. Shared by every backend that reads a touch screen.
#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Input.h"

namespace sb {

class FingerSlots {
public:
    struct Finger {
        bool inUse = false;
        int64_t deviceId = 0;
        int fingerId = 0;
        Vector2 position;
        Vector2 reported;  // position at the last frame it was reported
        bool began = false;
        bool moved = false;
        bool released = false;
    };

    // A finger beyond the engine's touch count is ignored; a finger already down is left alone.
    void Down(int64_t deviceId, Vector2 position);
    void Move(int64_t deviceId, Vector2 position);
    void Up(int64_t deviceId, Vector2 position);
    // Every finger ends (the window or page lost the pointer).
    void ReleaseAll();

    bool Any() const;
    // The finger with the lowest number, or nullptr.
    const Finger* First() const;
    // Writes the frame's touches (only when a finger is in use) and moves every finger on a frame.
    void Write(InputState& in);

private:
    Finger* Find(int64_t deviceId);
    Finger* New(int64_t deviceId);

    std::array<Finger, InputState::kMaxTouches> fingers_{};
};

}  // namespace sb
