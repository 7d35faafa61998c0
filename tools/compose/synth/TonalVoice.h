// One note or chord of a bass, lead or pad: unison oscillators spread in pitch and across the stereo
// field, an optional sub-octave sine, a low-pass filter with its own envelope, vibrato, and an
// attack/decay/sustain/release amplitude envelope. The note starts at its start sample.
#pragma once
#include <cstdint>
#include <vector>

#include "compose/synth/StereoBuffer.h"
#include "compose/synth/TrackDescription.h"

namespace sb::compose {

struct TonalNote {
    std::vector<int> notes;  // MIDI note numbers sounding together
    float velocity = 1.0f;
    int64_t start = 0;  // first sample
    int64_t gate = 0;   // samples held before the release
    uint32_t seed = 1;  // start phases of the unison oscillators
};

void RenderTonalNote(const TonalNote& note, const InstrumentSettings& settings, int sampleRate,
                     StereoBuffer& out);

}  // namespace sb::compose
