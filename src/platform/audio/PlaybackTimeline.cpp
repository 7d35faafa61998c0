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
}

void PlaybackTimeline::Pulled(int64_t cursorFrames, double now) {
    pullCursor_ = cursorFrames;
    pullTime_ = now;
}

double PlaybackTimeline::HeardFrames(double now) const {
    if (!streaming_) return lostFrames_ + std::max(0.0, now - lostTime_) * sampleRate_;
    const double elapsed =
        std::min(std::max(0.0, now - pullTime_) * sampleRate_, static_cast<double>(blockFrames_));
    // A young stream cannot hold more than it was given since it started.
    const int64_t buffered = std::min(bufferedFrames_, pullCursor_ - startCursor_);
    return static_cast<double>(pullCursor_ - buffered) + elapsed;
}

void PlaybackTimeline::Lost(double now) {
    if (!streaming_) return;
    lostFrames_ = HeardFrames(now);
    lostTime_ = now;
    streaming_ = false;
}

double PlaybackTimeline::LeadSeconds(int64_t cursorFrames, double now) const {
    return (static_cast<double>(cursorFrames) - HeardFrames(now)) / sampleRate_;
}

double PlaybackTimeline::CatchUpSeconds(int64_t cursorFrames, double now) const {
    if (streaming_) return 0;
    return std::max(0.0, -LeadSeconds(cursorFrames, now));
}

}  // namespace sb
