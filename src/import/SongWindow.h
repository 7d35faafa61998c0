// The part of a long song a track plays: the strongest stretch of a given length (the one with the most
// energy, where a song's choruses and drops are), and the fades that shape a cut so it neither clicks
// in nor stops dead.
#pragma once
#include <vector>

namespace sb::import {

// Start (seconds) of the `length`-second stretch of `mono` with the most energy; 0 when the song is
// not longer than that.
double StrongestWindow(const std::vector<float>& mono, int sampleRate, double length);

// Linear fades over the first `fadeIn` and the last `fadeOut` seconds of interleaved audio.
void ApplyFades(std::vector<float>& interleaved, int channels, int sampleRate, double fadeIn, double fadeOut);

}  // namespace sb::import
