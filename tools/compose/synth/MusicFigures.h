// The figures a shipped track must meet to sound finished, and their measurement: the high band
// against the mids, integrated loudness and true peak of the decoded file, and for every drum of
// the track a single accented hit (through its echo and the track's reverb) whose high band must
// fall away quickly. `compose --figures` prints them and fails outside the limits.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "compose/synth/MixMeter.h"
#include "compose/synth/StereoBuffer.h"
#include "compose/synth/TrackDescription.h"

namespace sb::compose {

struct FigureLimits {
    double maxHighVersusMidDb = -12.0;
    double targetLufs = -16.0;
    double lufsTolerance = 1.0;
    double maxTruePeakDb = -1.0;
    double hitDropDb = 10.0;         // a hit's high band must fall this far below its start...
    double maxHitHold = 0.25;        // ...within this many seconds,
    double minDropAt250ms = 20.0;    // and be this far down a quarter second after the hit
    double maxLoudnessSpread = 1.0;  // LU between the quietest and the loudest track
    double hitLowHz = 6000.0;        // the high band of a hit
    double hitHighHz = 16000.0;
    bool measureHits = true;  // off: the files' figures only (for files the synth no longer renders)
};

struct HitFigure {
    std::string instrument;
    double holdSeconds = 0.0;  // how long the high band holds within hitDropDb of its start
    double dropAt250ms = 0.0;  // dB the high band has fallen 250 ms after the hit
};

struct TrackFigures {
    std::string name;
    MixFigures mix;
    std::vector<HitFigure> hits;  // one per drum instrument
};

// A single accented hit of `instrument` as the track plays it (its stem's echo and the track's
// reverb included), unmastered.
StereoBuffer RenderSingleHit(const TrackDescription& track, const std::string& instrument, int sampleRate);
HitFigure MeasureHit(const TrackDescription& track, const std::string& instrument,
                     const FigureLimits& limits);

struct ComposePaths;

// Measures the shipped file of every track description (or of those named in `only`), several
// tracks at once; `problems` gets a line for every file that cannot be read, every figure outside
// the limits, and a loudness spread over the set wider than the limit.
std::vector<TrackFigures> MeasureShippedMusic(const ComposePaths& paths, const std::vector<std::string>& only,
                                              std::vector<std::string>& problems,
                                              const FigureLimits& limits = {});
// The figures as a Markdown table, one row per track.
std::string FiguresTable(const std::vector<TrackFigures>& figures);

// The shipped sound effects (*.wav in `folder`) as a Markdown table: loudest momentary loudness and
// true peak of each.
std::string SoundsTable(const std::filesystem::path& folder);

// `decoded` is the shipped file of `track`, decoded.
TrackFigures MeasureTrackFigures(const TrackDescription& track, const StereoBuffer& decoded, int sampleRate,
                                 const FigureLimits& limits = {});
// One line per figure outside the limits; empty when the track meets them all.
std::vector<std::string> FigureProblems(const TrackFigures& figures, const FigureLimits& limits = {});

}  // namespace sb::compose
