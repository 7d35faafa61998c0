// Measures a mix the way a mastering engineer reads it: integrated loudness and true peak through
// libebur128 (EBU R128 / ITU-R BS.1770), the power of a frequency band from an averaged spectrum,
// and how long the high band of a single hit holds near its starting level. Used by the master bus
// (loudness normalisation), by the figures check of the shipped music and by the docs report.
#pragma once
#include <cstdint>
#include <vector>

#include "compose/synth/StereoBuffer.h"

namespace sb::compose {

struct LoudnessFigures {
    double integratedLufs = -70.0;  // gated integrated loudness; -70 or less for silence
    double truePeakDb = -120.0;     // dBTP, the larger of the two channels
};

// Throws ComposeError when libebur128 refuses the audio.
LoudnessFigures MeasureLoudness(const StereoBuffer& audio, int sampleRate);
double IntegratedLoudness(const StereoBuffer& audio, int sampleRate);
// The loudest momentary loudness (400 ms windows, every 10 ms): the level of a short sound effect,
// which is too short for gated integrated loudness to mean much.
double MaxMomentaryLoudness(const StereoBuffer& audio, int sampleRate);

// Power of the mono sum between `lowHz` and `highHz`, in dB relative to a full-scale sine (a Hann-
// windowed spectrum averaged over the whole buffer). Two bands of one buffer compare as the RMS
// levels of the band-passed signal do.
double BandLevelDb(const StereoBuffer& audio, int sampleRate, double lowHz, double highHz);

// The level of one band over time: frames of `frame` samples every `hop` samples, in dB.
struct BandEnvelope {
    double hopSeconds = 0.0;
    std::vector<double> levelDb;
};
BandEnvelope MeasureBandEnvelope(const StereoBuffer& audio, int sampleRate, double lowHz, double highHz,
                                 int frame = 512, int hop = 128);

// Seconds from the loudest frame of the first `attackSeconds` of `envelope` to the last frame that
// is still within `dropDb` of it: how long a hit's band holds before it has fallen that far for good.
double HoldSeconds(const BandEnvelope& envelope, double dropDb, double attackSeconds = 0.03);

// The figures of one track checked for the shipped music.
struct MixFigures {
    double highVersusMidDb = 0.0;  // 8-16 kHz band against the 250-2000 Hz band
    LoudnessFigures loudness;
};
MixFigures MeasureMix(const StereoBuffer& audio, int sampleRate);

}  // namespace sb::compose
