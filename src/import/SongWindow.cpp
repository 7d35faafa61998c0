/*
 * Finds the most energetic stretch of a mono signal and ramps the ends of interleaved audio in
 * place; the two functions share no state. The search sums squares per block, then slides a
 * running total along the blocks, so a step costs the same for any window length.
 */
#include "import/SongWindow.h"

#include <algorithm>
#include <cstdint>

namespace sb::import {

double StrongestWindow(const std::vector<float>& mono, int sampleRate, double length) {
    // Energy per tenth of a second, then a sliding sum over the window's blocks.
    const size_t block = static_cast<size_t>(sampleRate) / 10;
    // A rate below 10 gives empty blocks, and the loop below would never advance.
    if (block == 0) return 0.0;
    std::vector<double> energy;
    for (size_t from = 0; from < mono.size(); from += block) {
        double e = 0;
        for (size_t i = from; i < std::min(mono.size(), from + block); ++i)
            e += static_cast<double>(mono[i]) * mono[i];
        energy.push_back(e);
    }
    const auto span = static_cast<size_t>(length * 10.0);
    if (energy.size() <= span) return 0.0;
    double sum = 0;
    for (size_t i = 0; i < span; ++i)
        sum += energy[i];
    double best = sum;
    size_t bestStart = 0;
    for (size_t i = span; i < energy.size(); ++i) {
        // The window now covers blocks i + 1 - span to i: with span 900, i = 900 means a start at
        // block 1, or 0.1 s.
        sum += energy[i] - energy[i - span];
        // The window must end inside the song: the last block may be partial.
        if (i + 1 == energy.size() && mono.size() % block != 0) break;
        // Strictly greater, so the earliest of equal windows wins.
        if (sum > best) best = sum, bestStart = i + 1 - span;
    }
    return static_cast<double>(bestStart) / 10.0;
}

void ApplyFades(std::vector<float>& interleaved, int channels, int sampleRate, double fadeIn,
                double fadeOut) {
    if (channels <= 0) return;
    const auto frames = static_cast<int64_t>(interleaved.size() / static_cast<size_t>(channels));
    const auto in = std::min(frames, static_cast<int64_t>(fadeIn * sampleRate));
    const auto out = std::min(frames, static_cast<int64_t>(fadeOut * sampleRate));
    for (int64_t f = 0; f < frames; ++f) {
        // Where the fades overlap the lower gain applies, not their product. The first and last
        // faded frames reach exactly 0, and a fade of zero frames skips its division.
        float gain = 1.0f;
        if (f < in) gain = std::min(gain, static_cast<float>(f) / static_cast<float>(in));
        if (f >= frames - out)
            gain = std::min(gain, static_cast<float>(frames - 1 - f) / static_cast<float>(out));
        if (gain < 1.0f)
            for (int c = 0; c < channels; ++c)
                interleaved[static_cast<size_t>(f * channels + c)] *= gain;
    }
}

}  // namespace sb::import
