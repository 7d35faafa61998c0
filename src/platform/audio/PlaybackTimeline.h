// Where the listener is on the mixer's timeline for a device that renders blocks on its own thread,
// and that device's bookkeeping when its stream goes away and comes back.
//
// Streaming: right after each block the device holds `bufferedFrames` frames the listener has not
// heard yet (the block just rendered and the one playing); between blocks the speaker moves on with the
// time since the last one, but never more than one block (a late block means the device stalled, not
// that the sound ran on). A stream that just started has nothing buffered and plays at once, so it
// holds at most what it was given since.
//
// Lost: the stream stopped. The listener goes on from where it was, at the speed of the device's clock,
// and the mixer is moved to keep up with it (what had been rendered ahead is played out first), so the
// cursor keeps the listener's place and the music comes back where the run is. A new stream may start
// once the cursor is no longer ahead of the listener.
//
// Times are seconds on the device's own clock. Not thread-safe: a device calls Pulled from its audio
// thread and everything else from the main thread, under a lock of its own.
#pragma once
#include <cstdint>

namespace sb {

class PlaybackTimeline {
public:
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

private:
    double HeardFrames(double now) const;

    int sampleRate_;
    int blockFrames_;
    int64_t bufferedFrames_;
    bool streaming_ = false;
    int64_t startCursor_ = 0;  // the cursor when the stream started
    int64_t pullCursor_ = 0;   // the cursor after the latest block
    double pullTime_ = 0;      // when that block was rendered
    double lostFrames_ = 0;    // lost: where the listener was when the stream went
    double lostTime_ = 0;
};

}  // namespace sb
