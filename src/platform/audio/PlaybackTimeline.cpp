#include "platform/audio/PlaybackTimeline.h"

#include <algorithm>
#include <cmath>

namespace sb {

PlaybackTimeline::PlaybackTimeline(int sampleRate, int blockFrames, int64_t bufferedFrames)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      blockFrames_(std::max(1, blockFrames)),
      bufferedFrames_(std::max<int64_t>(0, bufferedFrames)),
      slope_(sampleRate_),
      rate_(sampleRate_) {}

void PlaybackTimeline::Started(int64_t cursorFrames, double now) {
    // Nothing is buffered yet: the listener is at the cursor and moves on as soon as the stream has
    // something to play, at the rate the loop knows (the nominal one for a new timeline).
    streaming_ = true;
    startCursor_ = cursorFrames;
    pullCursor_ = cursorFrames;
    pullTime_ = now;
    lineTime_ = now;
    lineFrames_ = static_cast<double>(cursorFrames);
    slope_ = rate_;
}

void PlaybackTimeline::Pulled(int64_t cursorFrames, double now) {
    if (!streaming_) return;
    now = std::max(now, pullTime_);
    const double since = now - pullTime_;
    const double here = HeardFrames(now);
    pullCursor_ = std::max(cursorFrames, pullCursor_);
    pullTime_ = now;
    lineTime_ = now;
    lineFrames_ = here;
    slope_ = rate_;
    // Where this hand-over puts the listener: a young stream cannot hold more than it was given.
    const int64_t given = pullCursor_ - startCursor_;
    const double told = static_cast<double>(pullCursor_ - std::min(bufferedFrames_, given));
    if (given <= bufferedFrames_) {
        // Still filling: the listener has not heard past the start; nothing to measure yet.
        lineFrames_ = std::max(here, told);
        return;
    }
    const double error = told - here;
    const double jump = kJumpSeconds * sampleRate_;
    if (error > jump) {
        // Far behind what the device says: it went on without us (a burst of blocks after a stall).
        lineFrames_ = told;
        return;
    }
    if (since > BlockSeconds() + kJumpSeconds) {
        // The stream stood still for a while (the line stopped at what it had been handed, the listener
        // somewhere before it) and now goes on from what this hand-over says: the line waits there
        // until the stream has caught up with it, then moves on at the device's rate. That stand is no
        // measure of the device's pace.
        if (error < 0) lineTime_ = now - error / rate_;
        return;
    }
    // The loop. A difference beyond a wobble says nothing about the device's pace: the slope alone
    // bends toward the hand-over.
    if (error >= -jump) {
        rate_ += error * since / (kPhaseSeconds * kRateSeconds);
        rate_ =
            std::clamp(rate_, sampleRate_ * (1 - kMaxRateDeviation), sampleRate_ * (1 + kMaxRateDeviation));
    }
    slope_ = std::clamp(rate_ + error / kPhaseSeconds, 0.0, 2 * rate_);
}

double PlaybackTimeline::HeardFrames(double now) const {
    if (!streaming_) return lostFrames_ + std::max(0.0, now - lostTime_) * sampleRate_;
    const double line = lineFrames_ + std::max(0.0, now - lineTime_) * slope_;
    // Never past what the stream has been handed.
    return std::min(line, std::max(lineFrames_, static_cast<double>(pullCursor_)));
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
