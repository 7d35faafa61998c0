// The arithmetic of the latency calibration: taps on a steady beat in, the player's output offset out.
// Each tap is paired with its nearest beat, so its error (tap time minus beat time) lies within half a
// beat; the taps are then unwrapped around their circular centre (taken between a quarter beat early
// and three quarters late: sound is late far more often than early), so a latency near half a beat does
// not split them between the two neighbouring beats, and a tap more than half a beat from that centre
// is dropped as a stray. The offset is the median error, the spread the median absolute deviation from
// it; a spread above kMaxSpreadSeconds means the taps do not agree and the result is refused.
#pragma once
#include <cstddef>
#include <vector>

namespace sb {

class LatencyCalibration {
public:
    static constexpr double kDefaultBeatSeconds = 0.6;  // 100 beats per minute
    static constexpr std::size_t kMinimumTaps = 16;
    static constexpr std::size_t kMaximumTaps = 64;  // the most recent taps are kept
    static constexpr double kMaxSpreadSeconds = 0.030;

    enum class Verdict {
        NeedMoreTaps,  // fewer than kMinimumTaps taps counted
        TooUneven,     // spread above kMaxSpreadSeconds: try again
        Ready,         // offsetMilliseconds may be stored
    };
    struct Result {
        Verdict verdict = Verdict::NeedMoreTaps;
        double offsetSeconds = 0;    // median error of the counted taps
        int offsetMilliseconds = 0;  // rounded to the nearest millisecond (not clamped)
        double spreadSeconds = 0;
        std::size_t counted = 0;  // taps within half a beat of the centre
        std::size_t strays = 0;   // taps dropped
    };

    explicit LatencyCalibration(double beatSeconds = kDefaultBeatSeconds);

    double BeatSeconds() const { return beat_; }

    // A tap at `seconds` on a timeline whose beats fall on whole multiples of the beat (the click
    // track's own position, as the listener hears it). Non-finite times are ignored.
    void AddTap(double seconds);
    void Clear();
    std::size_t TapCount() const { return errors_.size(); }
    // Each kept tap's error in seconds, in tap order, within half a beat of its nearest beat.
    const std::vector<double>& Errors() const { return errors_; }

    Result Evaluate() const;
    // The error of `error` (an entry of Errors) as Evaluate counts it: unwrapped around the centre.
    double Unwrapped(double error) const;

private:
    double Wrap(double seconds) const;  // into [-beat/2, beat/2)
    double Centre() const;

    double beat_;
    std::vector<double> errors_;
};

}  // namespace sb
