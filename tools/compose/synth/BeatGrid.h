// The exact beat grid of a track: where every 16th step starts, in samples. Every note of a track
// starts at round(step * 60 / BPM / 4 * rate), so the grid is exact by construction and the beats
// file and the audio agree to half a sample.
#pragma once
#include <cstdint>

namespace sb::compose {

class BeatGrid {
public:
    BeatGrid(double bpm, int sampleRate) : bpm_(bpm), sampleRate_(sampleRate) {}

    double Bpm() const { return bpm_; }
    int SampleRate() const { return sampleRate_; }
    double SecondsPerStep() const { return 15.0 / bpm_; }
    double StepSeconds(int64_t step) const { return static_cast<double>(step) * SecondsPerStep(); }
    // First sample of a 16th step.
    int64_t StepSample(int64_t step) const;
    // Samples from the start of `step` to the start of `step + steps`.
    int64_t StepSpan(int64_t step, int64_t steps) const {
        return StepSample(step + steps) - StepSample(step);
    }

private:
    double bpm_;
    int sampleRate_;
};

}  // namespace sb::compose
