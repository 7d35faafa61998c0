// One beat grid for a whole song: beat k falls at origin + k * period. FitBeatGrid finds it from the
// beats aubio's tracker reports and the onsets it detects: a least-squares line through the tracked
// beats over the whole file (so the grid does not drift), the tempo folded into 90-180 BPM (trackers
// often lock onto half or double the felt tempo), then the line refit through the strong onsets that
// fall on it, which place the beats far more precisely than the tracker's hops.
#pragma once
#include <optional>
#include <vector>

#include "import/BeatAnalysis.h"

namespace sb::import {

struct BeatGrid {
    double origin = 0.0;  // seconds: the time of beat 0 (may be before the start of the song)
    double period = 0.5;  // seconds per beat

    double Bpm() const { return 60.0 / period; }
    double BeatTime(int beat) const { return origin + beat * period; }
    // The beat nearest to `seconds`.
    int NearestBeat(double seconds) const;
};

// The slowest and fastest tempo a grid is folded into.
constexpr double kMinGridBpm = 90.0;
constexpr double kMaxGridBpm = 180.0;

// Nothing when the tracked beats do not follow one steady tempo (too few of them, or too many far
// from any line through them).
std::optional<BeatGrid> FitBeatGrid(const BeatAnalysis& analysis);

// The onsets whose strength makes them a hit a player hears: at least a fraction of the loud end of
// the song's onsets.
double StrongOnsetThreshold(const std::vector<Onset>& onsets);

}  // namespace sb::import
