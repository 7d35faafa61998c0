#include "import/BeatGrid.h"

#include <algorithm>
#include <cmath>

namespace sb::import {
namespace {

struct Point {
    double n, t;
};

// Least-squares line t = origin + n * period.
std::optional<BeatGrid> FitLine(const std::vector<Point>& points) {
    if (points.size() < 2) return std::nullopt;
    double mn = 0, mt = 0;
    for (const Point& p : points)
        mn += p.n, mt += p.t;
    mn /= static_cast<double>(points.size());
    mt /= static_cast<double>(points.size());
    double snn = 0, snt = 0;
    for (const Point& p : points)
        snn += (p.n - mn) * (p.n - mn), snt += (p.n - mn) * (p.t - mt);
    if (snn <= 0) return std::nullopt;
    const double period = snt / snn;
    if (!(period > 0)) return std::nullopt;
    return BeatGrid{mt - period * mn, period};
}

// The times within `tolerance` of a grid beat, numbered by that beat.
std::vector<Point> OnGrid(const BeatGrid& grid, const std::vector<double>& times, double tolerance) {
    std::vector<Point> points;
    for (double t : times) {
        const int n = grid.NearestBeat(t);
        if (std::abs(t - grid.BeatTime(n)) <= tolerance) points.push_back({static_cast<double>(n), t});
    }
    return points;
}

// Sum of the strengths of the strong onsets on the grid: how well a phase fits the music.
double Support(const BeatGrid& grid, const std::vector<Onset>& onsets, double threshold, double tolerance) {
    double sum = 0;
    for (const Onset& o : onsets)
        if (o.strength >= threshold &&
            std::abs(o.time - grid.BeatTime(grid.NearestBeat(o.time))) <= tolerance)
            sum += o.strength;
    return sum;
}

}  // namespace

int BeatGrid::NearestBeat(double seconds) const {
    return static_cast<int>(std::lround((seconds - origin) / period));
}

double StrongOnsetThreshold(const std::vector<Onset>& onsets) {
    if (onsets.empty()) return 0.0;
    std::vector<double> s;
    s.reserve(onsets.size());
    for (const Onset& o : onsets)
        s.push_back(o.strength);
    std::sort(s.begin(), s.end());
    const double loud = s[std::min(s.size() - 1, s.size() * 9 / 10)];
    return 0.3 * loud;
}

namespace {

// The grid of period `period` that best fits the strong onsets: the phase where most of their
// strength falls, then a least-squares refit through the onsets near it.
BeatGrid PlaceOnOnsets(double period, const std::vector<Onset>& strong) {
    constexpr int kBins = 48;
    std::vector<double> bins(kBins, 0.0);
    for (const Onset& o : strong) {
        const double phase = std::fmod(o.time, period) / period;
        bins[static_cast<size_t>(std::min(kBins - 1, static_cast<int>(phase * kBins)))] += o.strength;
    }
    // The peak of the histogram smoothed over three bins (the circle wraps).
    int best = 0;
    double bestSum = -1.0;
    for (int b = 0; b < kBins; ++b) {
        const double sum = bins[static_cast<size_t>((b + kBins - 1) % kBins)] + bins[static_cast<size_t>(b)] +
                           bins[static_cast<size_t>((b + 1) % kBins)];
        if (sum > bestSum) bestSum = sum, best = b;
    }
    BeatGrid grid{(best + 0.5) / kBins * period, period};
    std::vector<double> times;
    for (const Onset& o : strong)
        times.push_back(o.time);
    for (double tolerance : {std::min(0.06, 0.2 * period), 0.03, 0.02}) {
        const std::vector<Point> hits = OnGrid(grid, times, tolerance);
        if (hits.size() < 4) break;
        auto fitted = FitLine(hits);
        // A refit may not wander off to another tempo.
        if (!fitted || std::abs(fitted->period - period) > 0.02 * period) break;
        grid = *fitted;
    }
    return grid;
}

}  // namespace

std::optional<BeatGrid> FitBeatGrid(const BeatAnalysis& analysis) {
    const std::vector<double>& beats = analysis.beats;
    constexpr size_t kMinBeats = 8;
    if (beats.size() < kMinBeats) return std::nullopt;
    std::vector<double> gaps;
    for (size_t i = 1; i < beats.size(); ++i)
        if (beats[i] > beats[i - 1]) gaps.push_back(beats[i] - beats[i - 1]);
    if (gaps.size() < kMinBeats - 1) return std::nullopt;
    // The unit the gaps are counted in: a short gap of the common ones, so a tracker that switches
    // between the beat and every other beat mid-song still counts whole beats.
    std::sort(gaps.begin(), gaps.end());
    const double gap = gaps[gaps.size() / 4];
    if (!(gap > 0.05 && gap < 3.0)) return std::nullopt;
    // A line through the tracked beats of a stretch around the middle of the song, then of ever wider
    // stretches up to the whole song: each fit's period is exact enough to count the beats of the next
    // stretch, where counting from one end with a rough period would slip a beat. Beats far from the
    // line (the tracker losing its phase for a while) are left out of each fit.
    const double middle = 0.5 * (beats.front() + beats.back());
    BeatGrid tracked{middle, gap};
    {
        // Phase the first guess on the tracked beat nearest the middle.
        auto near = std::min_element(beats.begin(), beats.end(), [&](double a, double b) {
            return std::abs(a - middle) < std::abs(b - middle);
        });
        tracked.origin = *near;
    }
    std::vector<Point> on;
    for (double span = 8.0;; span *= 1.6) {
        const double tolerance = std::max(0.035, 0.12 * tracked.period);
        on.clear();
        for (double t : beats) {
            if (std::abs(t - middle) > span) continue;
            const int n = tracked.NearestBeat(t);
            if (std::abs(t - tracked.BeatTime(n)) <= tolerance) on.push_back({static_cast<double>(n), t});
        }
        if (auto fitted = FitLine(on);
            fitted && std::abs(fitted->period - tracked.period) < 0.1 * tracked.period)
            tracked = *fitted;
        if (middle - span <= beats.front() && middle + span >= beats.back()) break;
    }
    // A steady beat: a good share of the tracked beats sit on one line.
    if (on.size() < kMinBeats || static_cast<double>(on.size()) < 0.4 * static_cast<double>(beats.size()))
        return std::nullopt;

    // The tracker may lock onto a multiple or a fraction of the beat (half, double, two or three
    // thirds of it): of the periods related to its tempo, keep the longest one whose grid carries
    // nearly as much of the strong onsets' strength as the best of them.
    const double threshold = StrongOnsetThreshold(analysis.onsets);
    std::vector<Onset> strong;
    double total = 0.0;
    for (const Onset& o : analysis.onsets)
        if (o.strength >= threshold) strong.push_back(o), total += o.strength;
    if (strong.size() < kMinBeats) return std::nullopt;
    struct Candidate {
        BeatGrid grid;
        double support;
    };
    std::vector<Candidate> candidates;
    for (double ratio : {1.0, 0.5, 2.0, 2.0 / 3.0, 1.5, 1.0 / 3.0, 3.0, 0.25, 4.0}) {
        const double period = tracked.period * ratio;
        if (60.0 / period < 40.0 || 60.0 / period > 400.0) continue;
        const BeatGrid grid = PlaceOnOnsets(period, strong);
        candidates.push_back({grid, Support(grid, strong, threshold, 0.025)});
    }
    if (candidates.empty()) return std::nullopt;
    double best = 0.0;
    for (const Candidate& c : candidates)
        best = std::max(best, c.support);
    // The grid must carry a good share of the hits: otherwise the beat is not steady.
    if (best < 0.4 * total) return std::nullopt;
    const Candidate* chosen = nullptr;
    for (const Candidate& c : candidates)
        if (c.support >= 0.9 * best && (!chosen || c.grid.period > chosen->grid.period)) chosen = &c;
    BeatGrid grid = chosen->grid;

    // A tempo at a bound stays (within 1 %, so 90 BPM is not doubled for a rounding error).
    while (grid.Bpm() < 0.99 * kMinGridBpm)
        grid.period /= 2.0;
    while (grid.Bpm() > 1.01 * kMaxGridBpm) {
        // Every other beat: keep the phase whose beats carry more of the strong onsets.
        BeatGrid even{grid.origin, grid.period * 2.0}, odd{grid.origin + grid.period, grid.period * 2.0};
        grid = Support(odd, strong, threshold, 0.03) > Support(even, strong, threshold, 0.03) ? odd : even;
    }
    // Near the ends of the range a song has two tempos in it (about 90 and 180 BPM), and the faster
    // grid holds more hits whenever hats or a bass line play eighths. A listener taps the slower pulse
    // of the kick and the snare, and so does aubio's beat tracker: when it followed every other beat
    // of the faster grid, the slower grid is kept, in the phase of the tracked beats.
    if (grid.Bpm() / 2.0 >= 0.99 * kMinGridBpm &&
        std::abs(tracked.period - 2.0 * grid.period) < 0.05 * tracked.period) {
        const BeatGrid even{grid.origin, grid.period * 2.0},
            odd{grid.origin + grid.period, grid.period * 2.0};
        int onEven = 0, onOdd = 0;
        for (double t : beats) {
            const double toEven = std::abs(t - even.BeatTime(even.NearestBeat(t)));
            const double toOdd = std::abs(t - odd.BeatTime(odd.NearestBeat(t)));
            (toEven <= toOdd ? onEven : onOdd) += 1;
        }
        grid = onOdd > onEven ? odd : even;
    }
    // The strong onsets on the beats place the grid precisely, over the whole song.
    std::vector<double> times;
    for (const Onset& o : strong)
        times.push_back(o.time);
    for (double tolerance : {0.03, 0.02}) {
        const std::vector<Point> hits = OnGrid(grid, times, tolerance);
        if (hits.size() < kMinBeats) break;
        if (auto refit = FitLine(hits); refit && std::abs(refit->period - grid.period) < 0.01 * grid.period)
            grid = *refit;
    }
    return grid;
}

}  // namespace sb::import
