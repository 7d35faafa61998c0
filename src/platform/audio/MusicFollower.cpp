#include "platform/audio/MusicFollower.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sb {

double MusicFollower::Snap(const MusicReading& reading, double target) {
    following_ = true;
    voice_ = reading.voice;
    jumps_ = reading.jumps;
    ownJumps_ = 0;
    waiting_ = false;
    stalled_ = false;
    stillSeconds_ = 0;
    lastCursor_ = reading.cursor;
    // The game put the music where the run is; the run meets the heard sound from there. The run has
    // gone on by the frame in which the music was put (the scroll starts with it), and a device on its
    // own thread may have rendered any amount since: so, for a put that recent, the run stands at the
    // put plus that frame, not at the cursor. A device that moves with the frames has the cursor there.
    double from = reading.position;
    const double pitch = std::isfinite(reading.pitch) && reading.pitch > 0 ? reading.pitch : 0.0;
    const double lead = std::isfinite(reading.leadSeconds) ? std::max(0.0, reading.leadSeconds) : 0.0;
    const double sincePut = reading.position - reading.placed;
    if (reading.blockSeconds > 0 && reading.placed >= 0 && sincePut >= 0 &&
        sincePut <= (lastDelta_ + lead + 2 * reading.blockSeconds) * pitch)
        from = reading.placed + lastDelta_ * pitch;
    const double delta = std::max(0.0, target - from);
    position_ = from + delta;
    gap_ = target - position_;
    waiting_ = gap_ < 0;
    return delta;
}

double MusicFollower::Step(double frameSeconds, const MusicReading& reading) {
    lastDelta_ = Advance(frameSeconds, reading);
    return lastDelta_;
}

double MusicFollower::Advance(double frameSeconds, const MusicReading& reading) {
    const double d = std::isfinite(frameSeconds) && frameSeconds > 0 ? frameSeconds : 0.0;
    if (!reading.playing) {
        following_ = false;
        waiting_ = false;
        stalled_ = false;
        stillSeconds_ = 0;
        musicShift_ = 0;
        position_ = reading.position;
        gap_ = 0;
        return d;
    }
    const double pitch = std::isfinite(reading.pitch) && reading.pitch > 0 ? reading.pitch : 0.0;
    const double lead = std::isfinite(reading.leadSeconds) ? reading.leadSeconds : 0.0;
    const double target = reading.position - lead * pitch;

    const bool ownSeek = ownJumps_ > 0 && reading.jumps == jumps_ + ownJumps_;
    if (!following_ || reading.voice != voice_ || (reading.jumps != jumps_ && !ownSeek))
        return Snap(reading, target);
    jumps_ = reading.jumps;
    ownJumps_ = 0;

    // A cursor that stands still for longer than the device can take between two blocks: the device
    // stalled or went away, and the run goes on at the frame rate rather than wait for it.
    bool resumed = false;
    if (reading.cursor != lastCursor_) {
        lastCursor_ = reading.cursor;
        stillSeconds_ = 0;
        resumed = stalled_;
        stalled_ = false;
    } else {
        stillSeconds_ += d;
        if (!stalled_ && stillSeconds_ > std::max(kMinStallSeconds, 2 * reading.blockSeconds)) {
            stalled_ = true;
            ++stalls_;
        }
    }
    double frame = d * pitch * (reading.blockSeconds > 0 ? rate_ : 1.0);
    const double expected = d * rate_;
    if (reading.blockSeconds > 0 && stillSeconds_ == 0 && listenerStep_ >= 0.5 * expected &&
        listenerStep_ <= 2 * expected)
        frame = listenerStep_ * pitch;
    double delta = frame;
    const double gap = target - (position_ + frame);
    bool shifted = false;
    if (stalled_) {
        // Free running; the gap is settled when the cursor moves again.
    } else if (resumed && std::abs(gap) > kHardResyncSeconds) {
        // The music fell behind (or ran ahead) while the device was stalled: move it to the run.
        musicShift_ -= gap;
        waiting_ = false;
        shifted = true;
    } else if (gap < -kWrapSeconds && !waiting_) {
        return Snap(reading, target);
    } else if (gap > kHardResyncSeconds) {
        delta = target - position_;
        waiting_ = false;
        ++hardResyncs_;
    } else if (waiting_ || (gap < -kHardResyncSeconds && stillSeconds_ == 0)) {
        // Never backwards: wait for the music until it has caught up. Only a moving cursor says the
        // music is behind; one standing still may be a device about to count as stalled.
        if (!waiting_) ++hardResyncs_;
        delta = std::max(0.0, target - position_);
        waiting_ = target < position_;
    } else if (std::abs(gap) > pitch / std::max(1, reading.sampleRate)) {
        // Only a cursor that moved says where the device is: one standing still may be a stall
        // starting, which the run should not chase.
        const bool placed = reading.blockSeconds > 0 && stillSeconds_ == 0;
        const double catchUp = placed ? kListenerCatchUpSeconds : kCatchUpSeconds;
        const double fraction = 1 - std::exp(-d / catchUp);
        delta = std::max(0.0, frame + fraction * gap);
    }
    position_ += delta;
    gap_ = shifted ? 0 : target - position_;
    return delta;
}

void MusicFollower::NoteDevice(double frameSeconds, double listenerSeconds, double blockSeconds) {
    if (!(blockSeconds > 0) || !std::isfinite(listenerSeconds) || !std::isfinite(frameSeconds)) {
        // Moves with the frames (or says nothing useful): nothing to measure.
        rate_ = 1;
        rateKnown_ = false;
        windowOpen_ = false;
        listenerStep_ = -1;
        return;
    }
    listenerStep_ = windowOpen_ ? listenerSeconds - lastListener_ : -1;
    lastListener_ = listenerSeconds;
    if (!windowOpen_ || frameSeconds > kLongFrameSeconds || frameSeconds < 0) {
        windowOpen_ = true;
        windowListener_ = listenerSeconds;
        windowFrames_ = 0;
        return;
    }
    windowFrames_ += frameSeconds;
    if (windowFrames_ < kRateWindowSeconds) return;
    const double measured = (listenerSeconds - windowListener_) / windowFrames_;
    windowListener_ = listenerSeconds;
    windowFrames_ = 0;
    if (std::abs(measured - 1) > kMaxRateDeviation) return;
    // Half of each new window: a second or two to settle, and the listener's block-sized wobble
    // (a millisecond in a second's window) averaged down.
    rate_ = rateKnown_ ? rate_ + 0.5 * (measured - rate_) : measured;
    rateKnown_ = true;
}

double MusicFollower::TakeMusicShift() {
    return std::exchange(musicShift_, 0.0);
}

}  // namespace sb
