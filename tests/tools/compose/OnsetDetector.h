// Finds note onsets in rendered audio from the samples alone, for checking that what a listener hears
// starts on the beat grid. The detector listens in two views of the signal: high-passed, where the
// sharp broadband attacks of hats, snares and kick clicks stand out over sustained parts, and the
// whole band, where a kick's body stands out over the noisy tail of a snare. In either, an onset is
// where the energy over the last 2 ms jumps to `ratio` times the loudest 2 ms of the stretch before
// (long enough to hold a full cycle of a low note, so a bass waveform's own edges are not onsets;
// windows of 2 ms keep the random swing of noise energy from hiding a drum hit). The onset time is then
// found to the sample from the energy over half a millisecond: where it first rose above every
// half millisecond of that stretch, and to within 10 dB of the attack. A dead time after each onset ignores
// the rest of the attack.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "compose/synth/Dsp.h"
#include "compose/synth/StereoBuffer.h"

namespace sb::compose::testing {

struct OnsetSettings {
    std::vector<double> highPassHz = {3000.0, 0.0};  // one view per entry; 0 = the whole band
    double windowMs = 2.0;                           // energy window of the detection
    double fineMs = 0.5;                             // energy window that places the onset
    double backgroundMs = 40.0;                      // stretch whose loudest window is the reference...
    double gapMs = 1.0;                              // ...ending this long before the window starts
    double ratio = 3.0;                              // jump in energy that counts as an onset (about 5 dB)
    double floor = 1e-3;  // energy floor, as a fraction of the view's loudest window
    double deadTimeMs = 30.0;
    double backtrackMs = 4.0;  // how far back of the detection the onset is looked for
};

namespace detail {

// Mean energy of the window ending before each sample: energy[i] covers [i - length, i).
inline std::vector<double> WindowEnergy(const std::vector<float>& signal, int64_t length) {
    std::vector<double> energy(signal.size() + 1, 0.0);
    double sum = 0.0;
    for (size_t i = 0; i < signal.size(); ++i) {
        sum += static_cast<double>(signal[i]) * signal[i];
        if (i >= static_cast<size_t>(length))
            sum -= static_cast<double>(signal[i - length]) * signal[i - length];
        energy[i + 1] = std::max(0.0, sum) / static_cast<double>(length);
    }
    return energy;
}

inline std::vector<float> View(const StereoBuffer& audio, int rate, double highPassHz) {
    OnePoleHighPass hp1, hp2;
    hp1.Set(highPassHz, rate);
    hp2.Set(highPassHz, rate);
    std::vector<float> out(audio.left.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = 0.5f * (audio.left[i] + audio.right[i]);
        out[i] = highPassHz > 0.0 ? hp2.Process(hp1.Process(x)) : x;
    }
    return out;
}

}  // namespace detail

// Adds energy[at] to a sliding maximum over the last `span` samples.
inline void Slide(std::deque<int64_t>& maxima, const std::vector<double>& energy, int64_t at, int64_t span) {
    while (!maxima.empty() && energy[static_cast<size_t>(maxima.back())] <= energy[static_cast<size_t>(at)])
        maxima.pop_back();
    maxima.push_back(at);
    while (maxima.front() < at - span)
        maxima.pop_front();
}

// Sample indices of the onsets, in time order.
inline std::vector<int64_t> DetectOnsets(const StereoBuffer& audio, int rate, const OnsetSettings& s = {}) {
    const int64_t n = audio.Frames();
    auto samples = [&](double ms) { return std::max<int64_t>(1, std::llround(ms * rate / 1000.0)); };
    const int64_t window = samples(s.windowMs), fine = samples(s.fineMs), backLen = samples(s.backgroundMs);
    const int64_t gap = samples(s.gapMs), deadTime = samples(s.deadTimeMs),
                  backtrack = samples(s.backtrackMs);

    struct ViewState {
        std::vector<double> coarse, fine;
        double floor = 0.0;
        // Sliding maxima of the reference stretch: indices with decreasing values.
        std::deque<int64_t> coarseMax, fineMax;
    };
    std::vector<ViewState> views;
    for (double hz : s.highPassHz) {
        const std::vector<float> signal = detail::View(audio, rate, hz);
        ViewState v;
        v.coarse = detail::WindowEnergy(signal, window);
        v.fine = detail::WindowEnergy(signal, fine);
        v.floor = s.floor * *std::max_element(v.coarse.begin(), v.coarse.end());
        views.push_back(std::move(v));
    }

    std::vector<int64_t> onsets;
    int64_t last = -deadTime - 1;
    for (int64_t end = window; end <= n; ++end) {
        const int64_t refEnd = end - window - gap;  // the reference stretch ends before the window starts
        int64_t onset = -1;
        for (ViewState& v : views) {
            if (refEnd >= 0) {
                Slide(v.coarseMax, v.coarse, refEnd, backLen);
                Slide(v.fineMax, v.fine, refEnd, backLen);
            }
            const double before =
                v.coarseMax.empty() ? 0.0 : v.coarse[static_cast<size_t>(v.coarseMax.front())];
            const double now = v.coarse[static_cast<size_t>(end)];
            if (onset < 0 && end - last > deadTime && now > v.floor && now > s.ratio * before) {
                // The new sound arrived at the first fine window, in the stretch just passed, that is
                // louder than any fine window of the reference stretch and within 10 dB of the attack.
                const int64_t from = std::max(fine, end - backtrack);
                double threshold = v.fineMax.empty() ? 0.0 : v.fine[static_cast<size_t>(v.fineMax.front())];
                double attack = 0.0;
                for (int64_t i = from; i <= end; ++i)
                    attack = std::max(attack, v.fine[static_cast<size_t>(i)]);
                threshold = std::max(threshold, 0.1 * attack);
                int64_t rise = from;
                while (rise < end && v.fine[static_cast<size_t>(rise)] <= threshold)
                    ++rise;
                onset = rise - fine / 2;
            }
        }
        if (onset >= 0) {
            onsets.push_back(onset);
            last = end;
        }
    }
    return onsets;
}

}  // namespace sb::compose::testing
