// A short sound effect (a button tick, a coin, a fanfare) as layers of simple tones: each layer is
// one waveform playing either a run of notes or a frequency sweep, with its own envelope.
#pragma once
#include <string>
#include <vector>

#include "compose/synth/TrackDescription.h"

namespace sb::compose {

constexpr double kMaxSoundSeconds = 5.0;

struct SoundLayer {
    Wave wave = Wave::Sine;
    double start = 0.0;   // seconds from the start of the effect
    double length = 0.1;  // seconds the layer sounds
    float volume = 0.5f;
    float pan = 0.0f;
    float pulseWidth = 0.5f;
    double attack = 0.002;    // linear rise of each note
    double decay = 10.0;      // exponential fall of each note (time constant)
    double release = 0.01;    // fade at the end of each note
    double cutoff = 20000.0;  // low-pass
    // Either a run of notes, each noteLength long (the last one lasts to the end of the layer)...
    std::vector<int> notes;
    double noteLength = 0.08;
    // ...or one tone sweeping exponentially from frequency to sweepTo (Hz) over the layer.
    double frequency = 440.0;
    double sweepTo = 0.0;  // 0: no sweep
};

struct SoundEffect {
    std::string name;  // file stem, the sound's name in the game
    double duration = 0.5;
    // Loudest momentary loudness of the rendered effect, LUFS: levelled against the music's
    // -16 LUFS so a pick-up is heard over it but does not blast.
    double loudness = -17.0;
    std::vector<SoundLayer> layers;
};

}  // namespace sb::compose
