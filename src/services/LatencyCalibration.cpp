#include "services/LatencyCalibration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sb {
namespace {

double Median(std::vector<double>& values) {
    const std::size_t n = values.size();
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(values.begin(), mid, values.end());
    if (n % 2 == 1) return *mid;
    const double upper = *mid;
    const double lower = *std::max_element(values.begin(), mid);
    return (lower + upper) / 2;
}

}  // namespace

LatencyCalibration::LatencyCalibration(double beatSeconds)
    : beat_(std::isfinite(beatSeconds) && beatSeconds > 0 ? beatSeconds : kDefaultBeatSeconds) {
    errors_.reserve(kMaximumTaps);
}

double LatencyCalibration::Wrap(double seconds) const {
    const double half = beat_ / 2;
    double w = std::fmod(seconds + half, beat_);
    if (w < 0) w += beat_;
    return w - half;
}

void LatencyCalibration::AddTap(double seconds) {
    if (!std::isfinite(seconds)) return;
    if (errors_.size() == kMaximumTaps) errors_.erase(errors_.begin());
    errors_.push_back(Wrap(seconds));
}

void LatencyCalibration::Clear() {
    errors_.clear();
}

double LatencyCalibration::Centre() const {
    // The circular mean of the taps' phases: unlike a plain mean it does not care on which side of the
    // half-beat boundary a tap fell.
    double s = 0, c = 0;
    for (double e : errors_) {
        const double angle = 2 * std::numbers::pi * e / beat_;
        s += std::sin(angle);
        c += std::cos(angle);
    }
    if (s == 0 && c == 0) return 0;
    double centre = std::atan2(s, c) * beat_ / (2 * std::numbers::pi);
    // A phase says nothing of whole beats: a centre near half a beat may be late or early by almost
    // half a beat. Sound reaches a player late far more often than early (wireless headphones pass 300
    // ms, a player anticipates by tens of milliseconds), so the centre is taken from a quarter beat
    // early to three quarters late.
    if (centre < -beat_ / 4) centre += beat_;
    return centre;
}

double LatencyCalibration::Unwrapped(double error) const {
    const double centre = Centre();
    return centre + Wrap(error - centre);
}

LatencyCalibration::Result LatencyCalibration::Evaluate() const {
    Result r;
    if (errors_.empty()) return r;
    const double centre = Centre();
    std::vector<double> counted;
    counted.reserve(errors_.size());
    for (double e : errors_) {
        const double d = Wrap(e - centre);
        // A tap exactly half a beat from the centre belongs to neither beat.
        if (std::abs(d) >= beat_ / 2) {
            ++r.strays;
            continue;
        }
        counted.push_back(centre + d);
    }
    r.counted = counted.size();
    if (counted.empty()) return r;
    r.offsetSeconds = Median(counted);
    for (double& v : counted)
        v = std::abs(v - r.offsetSeconds);
    r.spreadSeconds = Median(counted);
    r.offsetMilliseconds = static_cast<int>(std::lround(r.offsetSeconds * 1000));
    if (errors_.size() < kMinimumTaps)
        r.verdict = Verdict::NeedMoreTaps;
    else if (r.spreadSeconds > kMaxSpreadSeconds)
        r.verdict = Verdict::TooUneven;
    else
        r.verdict = Verdict::Ready;
    return r;
}

}  // namespace sb
