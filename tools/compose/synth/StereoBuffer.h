// A stereo stretch of float samples (one vector per channel), the unit every voice, effect and the
// master bus write into.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace sb::compose {

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    StereoBuffer() = default;
    explicit StereoBuffer(int64_t frames) { Resize(frames); }

    int64_t Frames() const { return static_cast<int64_t>(left.size()); }
    void Resize(int64_t frames) {
        left.assign(static_cast<size_t>(frames), 0.0f);
        right.assign(static_cast<size_t>(frames), 0.0f);
    }
    void Silence() {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
    }
    // Adds `other` scaled by the two gains; both buffers must be the same length.
    void Mix(const StereoBuffer& other, float leftGain, float rightGain) {
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] += other.left[i] * leftGain;
            right[i] += other.right[i] * rightGain;
        }
    }
    // Interleaved left/right frames, as audio files store them.
    std::vector<float> Interleaved() const {
        std::vector<float> out(left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i) {
            out[2 * i] = left[i];
            out[2 * i + 1] = right[i];
        }
        return out;
    }
};

}  // namespace sb::compose
