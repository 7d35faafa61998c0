/*
 * Passes each frame's time to the mixer that Open stored; until then a Pump does nothing.
 */
#include "platform/audio/NullAudioDevice.h"

#include "platform/audio/AudioMixer.h"

namespace sb {

bool NullAudioDevice::Open(AudioMixer& mixer) {
    mixer_ = &mixer;
    return true;
}

void NullAudioDevice::Pump(double seconds) {
    if (mixer_) mixer_->Advance(seconds);
}

}  // namespace sb
