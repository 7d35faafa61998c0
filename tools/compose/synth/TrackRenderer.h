// Renders a whole track: every instrument's notes into its own stem, the stem's echo and ducking,
// the shared reverb, and the master bus (loudness normalisation, look-ahead limiter, end fade).
// Deterministic: the same description always gives the same samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compose/synth/BeatGrid.h"
#include "compose/synth/StereoBuffer.h"
#include "compose/synth/TrackDescription.h"

namespace sb::compose {

constexpr int kSampleRate = 44100;
// Every track is mastered to the same integrated loudness, so switching tracks never jumps in level:
// between the -18 LUFS recommended for portable games and the -14 LUFS of music streaming.
constexpr double kTargetLufs = -16.0;
// The limiter's ceiling on sample peaks. Encoding and the peaks between samples add to it, so the
// file's true peak is measured after encoding and the ceiling lowered until it is at most -1 dBTP.
constexpr double kLimiterCeilingDb = -2.0;

struct RenderOptions {
    int sampleRate = kSampleRate;
    // Only these instruments sound (by name); empty renders all of them.
    std::vector<std::string> only;
    // Apply the master bus (loudness, limiter, end fade); off gives the raw sum, for comparing the
    // levels of stems and for mastering again at another ceiling.
    bool master = true;
};

struct RenderedOnset {
    std::string instrument;
    InstrumentKind kind = InstrumentKind::Kick;
    int64_t step = 0;
    int64_t sample = 0;
};

struct RenderedTrack {
    StereoBuffer audio;
    std::vector<RenderedOnset> onsets;  // every note and hit that sounded, in instrument order
};

// Total frames of a track: its bars plus its tail.
int64_t TrackFrames(const TrackDescription& track, int sampleRate);

RenderedTrack RenderTrack(const TrackDescription& track, const RenderOptions& options = {});

// The master bus on a raw mix: gain to kTargetLufs, a look-ahead peak limiter at `ceilingDb` (the
// loudness is measured again after it and the gain corrected, so limiting costs no loudness), and
// the end fade.
void MasterMix(StereoBuffer& mix, int sampleRate, double ceilingDb = kLimiterCeilingDb);

// Look-ahead limiter: a stereo-linked gain that has reached the level each peak needs by the time
// the peak arrives (5 ms ahead, a smooth ramp) and recovers over about 80 ms. No sample of the
// result exceeds `ceiling` (linear).
void LimitPeaks(StereoBuffer& mix, float ceiling, int sampleRate);

}  // namespace sb::compose
