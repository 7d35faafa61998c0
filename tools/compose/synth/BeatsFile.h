// The beat grid that ships next to each music file (<name>.beats.json), for placing platforms on
// beats: tempo, the time of beat 0, the number of beats, the beats and 16th steps that carry a kick,
// snare or clap, and the song sections. Written with a fixed layout so the bytes are reproducible.
#pragma once
#include <cstdint>
#include <string>

#include "compose/synth/TrackDescription.h"

namespace sb::compose {

// Hits at or above this velocity are accents: x and X in a step string, not the o of a ghost note.
constexpr float kAccentVelocity = 0.8f;

// `audioFile` is the name of the music file; `frames` its length at `sampleRate`.
std::string BeatsJson(const TrackDescription& track, const std::string& audioFile, int64_t frames,
                      int sampleRate);

}  // namespace sb::compose
