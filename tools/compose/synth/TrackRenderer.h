// Renders a whole track: every instrument's notes into its own stem, the stem's echo and ducking,
// the shared reverb, and the master bus (gain, soft limiting, peak level, end fade). Deterministic:
// the same description always gives the same samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compose/synth/BeatGrid.h"
#include "compose/synth/StereoBuffer.h"
#include "compose/synth/TrackDescription.h"

namespace sb::compose {

constexpr int kSampleRate = 44100;
constexpr float kMasterPeak = 0.89f;  // about -1 dBFS

struct RenderOptions {
    int sampleRate = kSampleRate;
    // Only these instruments sound (by name); empty renders all of them.
    std::vector<std::string> only;
    // Apply the master bus (gain, soft limiting, peak level, end fade); off gives the raw sum, for
    // comparing the levels of stems.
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

}  // namespace sb::compose
