// What aubio hears in a song: the beats of its tempo tracker and the onsets of its onset detector, each
// onset with how sharply the level rises there (the strength that tells a drum hit from a swell).
// Works on a mono signal; engine-free.
#pragma once
#include <string>
#include <vector>

namespace sb::import {

struct Onset {
    double time = 0.0;      // seconds from the start of the signal
    double strength = 0.0;  // rise of the short-term level at the onset (linear amplitude)
};

struct BeatAnalysis {
    std::vector<double> beats;  // seconds, in order
    std::vector<Onset> onsets;  // in order
    std::string unavailable;    // set when the beat tracking library could not be loaded (nothing found)
};

BeatAnalysis AnalyseBeats(const std::vector<float>& mono, int sampleRate);

}  // namespace sb::import
