// Synthesised drum hits: a kick (pitch-swept sine with a click), a snare (tuned body and filtered
// noise), a hat (metallic partials and noise) and a clap (band-passed noise bursts). Each hit is
// added, centred, into a stereo buffer from its first sample on; the attack is immediate, so the hit's
// onset is its start sample. Like a drum machine's voice, a hit is cut short when the same instrument
// hits again (a 2 ms fade under the new attack), so every hit of a roll is a fresh attack.
#pragma once
#include <cstdint>

#include "compose/synth/StereoBuffer.h"
#include "compose/synth/TrackDescription.h"

namespace sb::compose {

struct DrumHit {
    InstrumentKind kind = InstrumentKind::Kick;
    float velocity = 1.0f;
    int64_t start = 0;        // first sample
    uint32_t seed = 1;        // noise seed of this hit
    int64_t end = INT64_MAX;  // the instrument's next hit: this one fades out from there
};

void RenderDrumHit(const DrumHit& hit, const InstrumentSettings& settings, int sampleRate, StereoBuffer& out);

// Samples a hit lasts before it has died away.
int64_t DrumHitLength(InstrumentKind kind, const InstrumentSettings& settings, int sampleRate);

}  // namespace sb::compose
