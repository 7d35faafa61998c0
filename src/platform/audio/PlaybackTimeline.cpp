#include "platform/audio/PlaybackTimeline.h"

#include <algorithm>

namespace sb {

PlaybackTimeline::PlaybackTimeline(int sampleRate, int blockFrames, int64_t bufferedFrames)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      blockFrames_(std::max(1, blockFrames)),
      bufferedFrames_(std::max<int64_t>(0, bufferedFrames)) {}

void PlaybackTimeline::Started(int64_t cursorFrames, double now) {
    // Nothing is buffered yet: the listener is at the cursor and moves on from here.
    streaming_ = true;
    startCursor_ = cursorFrames;
    pullCursor_ = cursorFrames;
    pullTime_ = now;
    owedSeconds_ = 0;
}

void PlaybackTimeline::Pulled(int64_t cursorFrames, double now) {
    pullCursor_ = cursorFrames;
    pullTime_ = now;
}

double PlaybackTimeline::HeardFrames(double now, bool capped) const {
    double elapsed = std::max(0.0, now - pullTime_) * sampleRate_;
    if (capped) elapsed = std::min(elapsed, static_cast<double>(blockFrames_));
    // A young stream cannot hold more than it was given since it started.
    const int64_t buffered = std::min(bufferedFrames_, pullCursor_ - startCursor_);
    return static_cast<double>(pullCursor_ - buffered) + elapsed;
}

void PlaybackTimeline::Lost(int64_t cursorFrames, double now) {
    if (!streaming_) return;
    streaming_ = false;
    // Uncapped: while the stream stalled the run went on, and the mixer must catch up with it.
    owedSeconds_ = (static_cast<double>(cursorFrames) - HeardFrames(now, false)) / sampleRate_;
}

double PlaybackTimeline::LeadSeconds(int64_t cursorFrames, double now, double frameSeconds) const {
    if (!streaming_) return owedSeconds_ - frameSeconds;
    return (static_cast<double>(cursorFrames) - HeardFrames(now, true)) / sampleRate_;
}

double PlaybackTimeline::FrameAdvance(double frameSeconds) {
    if (streaming_ || !(frameSeconds >= 0)) return 0;
    const double advance = std::max(0.0, frameSeconds - owedSeconds_);
    owedSeconds_ = std::max(0.0, owedSeconds_ - frameSeconds);
    return advance;
}

}  // namespace sb
