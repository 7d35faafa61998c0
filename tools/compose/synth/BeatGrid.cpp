#include "compose/synth/BeatGrid.h"

#include <cmath>

namespace sb::compose {

int64_t BeatGrid::StepSample(int64_t step) const {
    // Four 16th steps to the beat.
    return std::llround(static_cast<double>(step) * 60.0 / bpm_ / 4.0 * sampleRate_);
}

}  // namespace sb::compose
