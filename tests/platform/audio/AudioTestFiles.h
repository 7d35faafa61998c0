// Writes the small audio files the audio tests decode (a sine per channel), with libsndfile, into the
// test scratch folder, and reads raw bytes for the damaged-file cases.
#pragma once
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>
#include "support/TestScratch.h"

namespace sb::test {

inline std::filesystem::path ScratchPath(const std::string& name) {
    std::filesystem::path dir = ScratchRoot() / "audio";
    // Does nothing when the folder already exists, so each call can make sure of it. The same name
    // gives the same path, so a later write replaces the earlier file.
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Channel c carries a sine of `frequency` × (c + 1) at amplitude 0.5.
inline float SineSample(int64_t frame, int channel, int sampleRate, double frequency) {
    // The phase is worked out in double and narrowed only at the end, which keeps late frames
    // accurate. At 441 Hz and 44100 Hz a period is 100 frames, so frame 25 of channel 0 is the
    // peak, 0.5.
    return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * (channel + 1) *
                                             static_cast<double>(frame) / sampleRate));
}

// Returns false when libsndfile rejects the combination of format, channels and rate, or cannot
// open the path.
inline bool WriteSine(const std::filesystem::path& path, int format, int channels, int sampleRate,
                      int64_t frames, double frequency = 441) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = format;
    if (!sf_format_check(&info)) return false;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> block;
    constexpr int64_t kBlock = 4096;
    for (int64_t start = 0; start < frames; start += kBlock) {
        // The last block may be short: 48000 frames make 11 full blocks and one of 2944.
        const int64_t n = std::min(kBlock, frames - start);
        block.resize(static_cast<size_t>(n * channels));
        for (int64_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                block[i * channels + c] = SineSample(start + i, c, sampleRate, frequency);
        // The count is in frames, not in single samples.
        sf_writef_float(file, block.data(), n);
    }
    sf_close(file);
    return true;
}

// Stream buffer iterators keep whitespace bytes, and a file that cannot be opened gives an empty
// vector.
inline std::vector<char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
    // Truncating leaves no tail of a longer earlier file behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace sb::test
