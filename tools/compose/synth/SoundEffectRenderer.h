// Renders a SoundEffect to stereo samples, levelled to its loudness with its true peak at most
// -1 dBTP, with a short fade at its end.
#pragma once
#include "compose/synth/SoundEffect.h"
#include "compose/synth/StereoBuffer.h"

namespace sb::compose {

StereoBuffer RenderSoundEffect(const SoundEffect& effect, int sampleRate);

}  // namespace sb::compose
