// Encodes rendered stereo audio to file bytes in memory through libsndfile: Ogg Vorbis for music
// (with a fixed stream serial, so the bytes are reproducible) and 16-bit PCM WAV for sound effects.
#pragma once
#include <cstdint>
#include <vector>

#include "compose/synth/StereoBuffer.h"

namespace sb::compose {

constexpr double kVorbisQuality = 0.4;  // libsndfile's 0..1 scale

// Throws ComposeError when the encoder fails.
std::vector<uint8_t> EncodeOggVorbis(const StereoBuffer& audio, int sampleRate, double quality,
                                     uint32_t serial);
std::vector<uint8_t> EncodeWav16(const StereoBuffer& audio, int sampleRate);

// Decodes any file libsndfile reads back to float stereo (mono is duplicated). For checks and tests.
struct DecodedAudio {
    StereoBuffer audio;
    int sampleRate = 0;
    int channels = 0;
};
DecodedAudio DecodeAudio(const std::vector<uint8_t>& bytes);

}  // namespace sb::compose
