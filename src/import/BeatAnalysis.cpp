#include "import/BeatAnalysis.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "import/AubioLibrary.h"

namespace sb::import {
namespace {

struct AubioDeleter {
    const AubioLibrary* lib;
    void operator()(aubio_tempo_t* o) const { lib->delTempo(o); }
    void operator()(aubio_onset_t* o) const { lib->delOnset(o); }
    void operator()(fvec_t* v) const { lib->delFvec(v); }
};
template <class T>
using AubioPtr = std::unique_ptr<T, AubioDeleter>;

constexpr uint_t kTempoWindow = 1024, kTempoHop = 512;
constexpr uint_t kOnsetWindow = 1024, kOnsetHop = 256;

// Root mean square of the samples in [from, to) seconds (clamped to the signal).
double Rms(const std::vector<float>& mono, int rate, double from, double to) {
    const auto n = static_cast<int64_t>(mono.size());
    const int64_t a = std::clamp<int64_t>(static_cast<int64_t>(from * rate), 0, n);
    const int64_t b = std::clamp<int64_t>(static_cast<int64_t>(to * rate), 0, n);
    if (b <= a) return 0.0;
    double sum = 0.0;
    for (int64_t i = a; i < b; ++i)
        sum += static_cast<double>(mono[static_cast<size_t>(i)]) * mono[static_cast<size_t>(i)];
    return std::sqrt(sum / static_cast<double>(b - a));
}

// Feeds the signal hop by hop; `step` sees each hop's buffer.
template <class Step>
void Feed(const std::vector<float>& mono, uint_t hop, fvec_t* in, Step step) {
    for (size_t from = 0; from < mono.size(); from += hop) {
        smpl_t* x = in->data;
        for (uint_t i = 0; i < hop; ++i)
            x[i] = from + i < mono.size() ? mono[from + i] : 0.0f;
        step();
    }
}

}  // namespace

BeatAnalysis AnalyseBeats(const std::vector<float>& mono, int sampleRate) {
    BeatAnalysis result;
    const AubioLibrary* lib = AubioLibrary::Get(result.unavailable);
    if (!lib) return result;
    const AubioDeleter del{lib};
    const auto rate = static_cast<uint_t>(sampleRate);
    {
        AubioPtr<aubio_tempo_t> tempo(lib->newTempo("default", kTempoWindow, kTempoHop, rate), del);
        AubioPtr<fvec_t> in(lib->newFvec(kTempoHop), del), out(lib->newFvec(1), del);
        if (!tempo || !in || !out) return result;
        Feed(mono, kTempoHop, in.get(), [&] {
            lib->tempoDo(tempo.get(), in.get(), out.get());
            if (out->data[0] != 0) result.beats.push_back(static_cast<double>(lib->tempoLastS(tempo.get())));
        });
    }
    {
        AubioPtr<aubio_onset_t> onset(lib->newOnset("complex", kOnsetWindow, kOnsetHop, rate), del);
        AubioPtr<fvec_t> in(lib->newFvec(kOnsetHop), del), out(lib->newFvec(1), del);
        if (!onset || !in || !out) return result;
        // Twice the method's default threshold: the clear attacks of drums, not every swell of a pad.
        lib->onsetSetThreshold(onset.get(), 0.6f);
        lib->onsetSetMinioiMs(onset.get(), 30.0f);
        Feed(mono, kOnsetHop, in.get(), [&] {
            lib->onsetDo(onset.get(), in.get(), out.get());
            if (out->data[0] != 0) {
                const double t = static_cast<double>(lib->onsetLastS(onset.get()));
                result.onsets.push_back({t, 0.0});
            }
        });
    }
    std::sort(result.beats.begin(), result.beats.end());
    // The strength is measured on the signal's first difference, which lifts the broadband attack
    // of a drum over the low notes of a bass line starting on the same beat.
    std::vector<float> edge(mono.size());
    for (size_t i = 1; i < mono.size(); ++i)
        edge[i] = mono[i] - mono[i - 1];
    for (Onset& o : result.onsets)
        o.strength = std::max(0.0, Rms(edge, sampleRate, o.time, o.time + 0.04) -
                                       Rms(edge, sampleRate, o.time - 0.06, o.time - 0.01));
    return result;
}

}  // namespace sb::import
