/*
 * Measures a finished stereo buffer: loudness and peaks through libebur128, and band levels
 * through aubio's FFT. Loudness functions feed interleaved blocks to a meter and then query it,
 * with -70 standing in for results that are not finite. Band functions convert frequencies to bins
 * once, then slide a windowed frame along the audio and turn its power into decibels. MeasureMix
 * combines both routes, while HoldSeconds works only on an envelope that has already been
 * measured.
 */
#include "compose/synth/MixMeter.h"

#include <aubio/aubio.h>
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "compose/synth/ComposeError.h"
#include "compose/synth/Dsp.h"

namespace sb::compose {
namespace {

constexpr int kSpectrumSize = 4096;  // 10.8 Hz bins at 44.1 kHz

struct MeterDeleter {
    // The library takes a pointer to the pointer and nulls it, so it gets the address of this
    // local copy.
    void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};
using Meter = std::unique_ptr<ebur128_state, MeterDeleter>;

// Feeds the whole buffer to a new meter, which the caller then queries. `mode` has to include
// every figure that will be asked for, since the library only prepares those. Interleaving in
// blocks keeps the extra memory small however long the audio is.
Meter Measure(const StereoBuffer& audio, int rate, int mode) {
    Meter meter(ebur128_init(2, static_cast<unsigned long>(rate), mode));
    if (!meter) throw ComposeError("the loudness meter cannot start");
    constexpr size_t kBlock = 65536;
    std::vector<float> block;
    for (size_t from = 0; from < audio.left.size(); from += kBlock) {
        const size_t n = std::min(kBlock, audio.left.size() - from);
        block.resize(2 * n);
        for (size_t i = 0; i < n; ++i) {
            block[2 * i] = audio.left[from + i];
            block[2 * i + 1] = audio.right[from + i];
        }
        if (ebur128_add_frames_float(meter.get(), block.data(), n) != EBUR128_SUCCESS)
            throw ComposeError("the loudness meter refused the audio");
    }
    return meter;
}

// The floor turns zero power into -300 dB instead of minus infinity, so levels can still be
// subtracted and compared.
double Decibels(double power) {
    return 10.0 * std::log10(std::max(power, 1e-30));
}

// A spectrum analyser of one size with its window: aubio's FFT over Hann-windowed frames of the mono
// sum. Powers are scaled so a full-scale sine reads 0 dB.
class Spectrum {
public:
    explicit Spectrum(int size)
        : size_(size),
          fft_(new_aubio_fft(static_cast<uint_t>(size))),
          in_(new_fvec(static_cast<uint_t>(size))),
          out_(new_cvec(static_cast<uint_t>(size))),
          window_(static_cast<size_t>(size)) {
        if (!fft_ || !in_ || !out_) throw ComposeError("the spectrum analyser cannot start");
        double energy = 0.0;
        for (int i = 0; i < size; ++i) {
            window_[static_cast<size_t>(i)] = static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * i / size));
            energy += window_[static_cast<size_t>(i)] * window_[static_cast<size_t>(i)];
        }
        // The window's own energy is divided out. A sine of amplitude A puts about size * energy *
        // A^2 / 4 into the one-sided bins, so the scaled sum is A^2: 1 for full scale, which is 0
        // dB.
        scale_ = 4.0 / (static_cast<double>(size) * energy);  // one-sided, relative to a sine's A^2/2
    }
    ~Spectrum() {
        del_aubio_fft(fft_);
        del_fvec(in_);
        del_cvec(out_);
    }
    // The destructor frees the aubio objects through raw pointers, so a copy would free them
    // twice.
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    // Power between the two bin indices (inclusive) of the frame starting at `from` (zeros past the end).
    double BandPower(const StereoBuffer& audio, int64_t from, int lowBin, int highBin) {
        smpl_t* x = fvec_get_data(in_);
        for (int i = 0; i < size_; ++i) {
            const int64_t at = from + i;
            const float s =
                at >= 0 && at < audio.Frames()
                    ? 0.5f * (audio.left[static_cast<size_t>(at)] + audio.right[static_cast<size_t>(at)])
                    : 0.0f;
            x[i] = s * window_[static_cast<size_t>(i)];
        }
        aubio_fft_do(fft_, in_, out_);
        const smpl_t* norm = cvec_norm_get_data(out_);
        double sum = 0.0;
        for (int k = lowBin; k <= highBin; ++k)
            sum += static_cast<double>(norm[k]) * norm[k];
        return sum * scale_;
    }
    int Bin(double hz, int rate) const {
        // The nearest bin, held within the size / 2 + 1 bins the FFT yields: 8000 Hz at 44.1 kHz
        // with 4096 samples is bin 743.
        return std::clamp(static_cast<int>(std::lround(hz * size_ / rate)), 0, size_ / 2);
    }

private:
    int size_;
    aubio_fft_t* fft_;
    fvec_t* in_;
    cvec_t* out_;
    std::vector<float> window_;
    double scale_ = 1.0;
};

}  // namespace

LoudnessFigures MeasureLoudness(const StereoBuffer& audio, int rate) {
    Meter meter = Measure(audio, rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    LoudnessFigures figures;
    // Silence has no gated loudness and reads as minus infinity; -70 keeps the figure finite.
    if (ebur128_loudness_global(meter.get(), &figures.integratedLufs) != EBUR128_SUCCESS ||
        !std::isfinite(figures.integratedLufs))
        figures.integratedLufs = -70.0;
    double peak = 0.0;
    for (unsigned channel = 0; channel < 2; ++channel) {
        double p = 0.0;
        if (ebur128_true_peak(meter.get(), channel, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    }
    // The louder channel counts: a peak of 0.5 reads about -6 dB. Silence gets -120, as its
    // logarithm doesn't exist.
    figures.truePeakDb = peak > 0.0 ? 20.0 * std::log10(peak) : -120.0;
    return figures;
}

double IntegratedLoudness(const StereoBuffer& audio, int rate) {
    // Leaves out the true-peak mode, sparing the oversampling that MeasureLoudness has to pay for.
    Meter meter = Measure(audio, rate, EBUR128_MODE_I);
    double lufs = -70.0;
    if (ebur128_loudness_global(meter.get(), &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs)) return -70.0;
    return lufs;
}

double MaxMomentaryLoudness(const StereoBuffer& audio, int rate) {
    Meter meter(ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_M));
    if (!meter) throw ComposeError("the loudness meter cannot start");
    // The meter is read every 10 ms, 441 samples at 44.1 kHz, so the sliding 400 ms window is
    // caught close to its loudest position.
    const size_t step = static_cast<size_t>(rate / 100);
    // Silence after the sound lets the last window hold all of it.
    const size_t total = audio.left.size() + static_cast<size_t>(rate * 4 / 10);
    std::vector<float> block(2 * step);
    double loudest = -70.0;
    for (size_t from = 0; from < total; from += step) {
        const size_t n = std::min(step, total - from);
        for (size_t i = 0; i < n; ++i) {
            const size_t at = from + i;
            block[2 * i] = at < audio.left.size() ? audio.left[at] : 0.0f;
            block[2 * i + 1] = at < audio.right.size() ? audio.right[at] : 0.0f;
        }
        if (ebur128_add_frames_float(meter.get(), block.data(), n) != EBUR128_SUCCESS)
            throw ComposeError("the loudness meter refused the audio");
        double momentary = -70.0;
        if (ebur128_loudness_momentary(meter.get(), &momentary) == EBUR128_SUCCESS &&
            std::isfinite(momentary))
            loudest = std::max(loudest, momentary);
    }
    return loudest;
}

double BandLevelDb(const StereoBuffer& audio, int rate, double lowHz, double highHz) {
    Spectrum spectrum(kSpectrumSize);
    const int lo = spectrum.Bin(lowHz, rate), hi = spectrum.Bin(highHz, rate);
    // Averages power, not decibels, over half-overlapping frames, so loud passages weigh as much
    // as their energy. An empty buffer has no frames and reads -300 dB.
    double sum = 0.0;
    int64_t frames = 0;
    for (int64_t from = 0; from < audio.Frames(); from += kSpectrumSize / 2, ++frames)
        sum += spectrum.BandPower(audio, from, lo, hi);
    return Decibels(frames > 0 ? sum / static_cast<double>(frames) : 0.0);
}

BandEnvelope MeasureBandEnvelope(const StereoBuffer& audio, int rate, double lowHz, double highHz, int frame,
                                 int hop) {
    Spectrum spectrum(frame);
    const int lo = spectrum.Bin(lowHz, rate), hi = spectrum.Bin(highHz, rate);
    BandEnvelope envelope;
    // One level is stored per hop, so entry i describes the time i * hopSeconds, which HoldSeconds
    // relies on. The early frames begin before the audio, where BandPower reads zeros.
    envelope.hopSeconds = static_cast<double>(hop) / rate;
    // Frames are centred on their time, so the first one already hears the attack.
    for (int64_t at = 0; at < audio.Frames(); at += hop)
        envelope.levelDb.push_back(Decibels(spectrum.BandPower(audio, at - frame / 2, lo, hi)));
    return envelope;
}

double HoldSeconds(const BandEnvelope& envelope, double dropDb, double attackSeconds) {
    if (envelope.levelDb.empty()) return 0.0;
    // Limits the search for the peak to the attack, so a louder event later on can't become the
    // reference. With 25 ms and a 10 ms hop this is 4 entries, 0 to 30 ms, or fewer if the
    // envelope is shorter.
    const size_t attackFrames = std::min(
        envelope.levelDb.size(), static_cast<size_t>(std::ceil(attackSeconds / envelope.hopSeconds)) + 1);
    const auto loudest = std::max_element(envelope.levelDb.begin(), envelope.levelDb.begin() + attackFrames);
    const size_t start = static_cast<size_t>(loudest - envelope.levelDb.begin());
    // Finds the last frame within dropDb of the peak, not the first one below it, so a brief dip
    // doesn't end the hold. Levels of -10, -14, -25, -15, -40 with a drop of 6 give three hops.
    size_t last = start;
    for (size_t i = start; i < envelope.levelDb.size(); ++i)
        if (envelope.levelDb[i] >= *loudest - dropDb) last = i;
    return static_cast<double>(last - start) * envelope.hopSeconds;
}

MixFigures MeasureMix(const StereoBuffer& audio, int rate) {
    MixFigures figures;
    // A difference of decibels is a ratio of powers, so the overall volume cancels out; a positive
    // figure means the high band is the stronger one.
    figures.highVersusMidDb =
        BandLevelDb(audio, rate, 8000.0, 16000.0) - BandLevelDb(audio, rate, 250.0, 2000.0);
    figures.loudness = MeasureLoudness(audio, rate);
    return figures;
}

}  // namespace sb::compose
