// Where the listener is on the mixer's timeline for a device that renders blocks on its own thread,
// and that device's bookkeeping when its stream goes away and comes back.
//
// Streaming: right after each block the device holds `bufferedFrames` frames the listener has not
// heard yet (the block just rendered and the one playing); between blocks the speaker moves on with the
// time since the last one, but never more than one block (a late block means the device stalled, not
// that the sound ran on). A stream that just started has nothing buffered and plays at once, so it
// holds at most what it was given since.
//
// Lost: the stream stopped. From then on the mixer moves with the frames, but first the frames catch up
// with what had been rendered and never heard (or the mixer catches up with frames that ran on while
// the stream stalled), so the cursor keeps the listener's place and the music comes back where the
// run is.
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
    // The stream is gone; the cursor reads `cursorFrames`.
    void Lost(int64_t cursorFrames, double now);
    bool Streaming() const { return streaming_; }

    // How far `cursorFrames`, read at `now` at the start of a frame of `frameSeconds`, runs ahead of
    // what the listener hears (IAudioDevice::CursorLeadSeconds).
    double LeadSeconds(int64_t cursorFrames, double now, double frameSeconds) const;
    // Lost: the seconds to advance the mixer by for a frame of `frameSeconds`.
    double FrameAdvance(double frameSeconds);
    // Lost: what the cursor is still ahead of the frames (negative: behind, caught up at the next frame).
    double OwedSeconds() const { return owedSeconds_; }
    double BlockSeconds() const { return static_cast<double>(blockFrames_) / sampleRate_; }

private:
    double HeardFrames(double now, bool capped) const;

    int sampleRate_;
    int blockFrames_;
    int64_t bufferedFrames_;
    bool streaming_ = false;
    int64_t startCursor_ = 0;  // the cursor when the stream started
    int64_t pullCursor_ = 0;   // the cursor after the latest block
    double pullTime_ = 0;      // when that block was rendered
    double owedSeconds_ = 0;
};

}  // namespace sb
