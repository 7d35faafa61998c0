// Where the listener is on the mixer's timeline for a device that renders blocks on its own thread,
// and that device's bookkeeping when its stream goes away and comes back.
//
// Streaming: right after each block the device holds `bufferedFrames` frames the listener has not
// heard yet (the block just rendered and the one playing), so each hand-over says where the listener
// was at that moment. The audio thread runs when the system wakes it, though, early or late by a few
// milliseconds (a loaded machine, SDL's "dummy" driver sleeping for a block): taken one by one, the
// hand-overs would have the listener jump and stand still while the speaker plays on at its steady
// rate. So the listener moves along a smoothed line instead: a delay-locked loop measures the device's
// rate from the hand-overs and, at each one, bends the line's slope toward where the hand-over puts the
// listener (closing the difference with a time constant of kPhaseSeconds), without a step. The line is
// continuous and never slopes backwards, and the listener never passes what has been handed over. A
// hand-over more than kJumpSeconds ahead of the line (a burst after a stall, a driver that skipped)
// moves the listener forward to it at once; after the stream stood still (a hand-over more than a block
// and kJumpSeconds after the last) the line waits where it stood until the hand-overs have caught up
// with it; neither counts as a change of the device's pace. A stream that just started has nothing
// buffered and plays as soon as it has a block, so it holds at most what it was given since.
//
// Lost: the stream stopped. The listener goes on from where it was, at the speed of the device's clock,
// and the mixer is moved to keep up with it (what had been rendered ahead is played out first), so the
// cursor keeps the listener's place and the music comes back where the run is. A new stream may start
// once the cursor is no longer ahead of the listener.
//
// Times are seconds on the device's own clock. Not thread-safe: a device calls Pulled from its audio
// thread and everything else from the main thread, under a lock of its own; Pulled's `now` is read
// under that lock, so no reading is ever later than a hand-over it has not seen.
#pragma once
#include <cstdint>

namespace sb {

class PlaybackTimeline {
public:
    // The loop's time constants: the slope closes a difference from the hand-overs over kPhaseSeconds,
    // and the rate takes it in over kRateSeconds (four times as long: critically damped, so a change of
    // the device's pace is followed within about half a second without overshoot, while the wake-ups'
    // jitter of a few milliseconds moves the line by a fraction of a millisecond).
    static constexpr double kPhaseSeconds = 0.2;
    static constexpr double kRateSeconds = 0.8;
    // A difference this large, or a hand-over this much later than a block after the last one, is no
    // wobble of the audio thread (see above).
    static constexpr double kJumpSeconds = 0.05;
    // The device's rate is believed within this fraction of the nominal sample rate.
    static constexpr double kMaxRateDeviation = 0.25;

    PlaybackTimeline(int sampleRate, int blockFrames, int64_t bufferedFrames);

    void Started(int64_t cursorFrames, double now);
    // The stream rendered a block; the mixer's cursor now reads `cursorFrames`.
    void Pulled(int64_t cursorFrames, double now);
    // The stream is gone.
    void Lost(double now);
    bool Streaming() const { return streaming_; }

    // How far `cursorFrames`, read at `now`, runs ahead of what the listener hears
    // (IAudioDevice::CursorLeadSeconds).
    double LeadSeconds(int64_t cursorFrames, double now) const;
    // Lost: the seconds to advance the mixer from `cursorFrames` by to keep up with the listener at
    // `now` (0 while the cursor is still ahead).
    double CatchUpSeconds(int64_t cursorFrames, double now) const;
    double BlockSeconds() const { return static_cast<double>(blockFrames_) / sampleRate_; }
    // The listener's speed the loop measured, in frames per second of the device's clock.
    double MeasuredRate() const { return rate_; }

private:
    double HeardFrames(double now) const;

    int sampleRate_;
    int blockFrames_;
    int64_t bufferedFrames_;
    bool streaming_ = false;
    int64_t startCursor_ = 0;  // the cursor when the stream started
    int64_t pullCursor_ = 0;   // the cursor after the latest block
    double pullTime_ = 0;      // when that block was rendered
    // The listener's line: at `lineTime_` it stood at `lineFrames_` and moves on at `slope_` frames a
    // second; `rate_` is the loop's measure of the device's speed.
    double lineTime_ = 0;
    double lineFrames_ = 0;
    double slope_ = 0;
    double rate_ = 0;
    double lostFrames_ = 0;  // lost: where the listener was when the stream went
    double lostTime_ = 0;
};

}  // namespace sb
