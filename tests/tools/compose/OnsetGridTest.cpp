// A rendered track's onsets, found in its samples, sit on its 16th-step grid. The grid is exact by
// construction; this proves the voices really start where the grid says: no latency in a voice, no
// drift over a track, no rounding that accumulates at tempos whose steps are not whole samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "OnsetDetector.h"
#include "compose/synth/Arrangement.h"
#include "compose/synth/TrackParser.h"
#include "compose/synth/TrackRenderer.h"

namespace sb::compose {
namespace {

using testing::DetectOnsets;
using testing::OnsetSettings;

constexpr double kTolerance = 0.001;  // seconds
// In the full mix the detector may hear the narrow-band tail of a darkened clap swell just before
// the next hit and place that hit a few tenths of a millisecond early; each stem alone is held to
// kTolerance.
constexpr double kMixTolerance = 0.0015;

// A small song in the style of the committed tracks: drums over a ducked bass and pad, and a lead
// with a fast attack and room between its notes (so its stem can be checked on its own).
std::string FixtureTrack(double bpm, int bars) {
    return R"({
      "name": "GridFixture", "title": "Grid Fixture", "style": "test", "bpm": )" +
           std::to_string(bpm) + R"(, "tail": 1,
      "instruments": {
        "kick": {}, "snare": {"reverb": 0.3}, "hat": {}, "clap": {},
        "bass": {"attack": 0.001, "release": 0.02, "duck": 0.3},
        "lead": {"attack": 0.001, "release": 0.02, "gate": 0.5, "reverb": 0},
        "pad": {"duck": 0.4}
      },
      "patterns": {
        "kick": {"a": "x...x...x...x..."},
        "snare": {"a": "....x.......X..."},
        "hat": {"a": "..x...x...x...xo"},
        "clap": {"a": "............x..."},
        "bass": {"a": "A1 . . . C2 . . . E2 . . . G1 . . ."},
        "lead": {"a": "A4 . . . E5 . . . D5 . . . C5+E5 . . ."},
        "pad": {"a": "A3+C4+E4"}
      },
      "sections": [{"name": "all", "bars": )" +
           std::to_string(bars) + R"(, "play": {"kick": "a", "snare": "a", "hat": "a", "clap": "a",
                     "bass": "a", "lead": "a", "pad": "a"}}]
    })";
}

// Seconds from `time` to the nearest 16th step of the grid.
double GridError(double time, double bpm) {
    const double step = 15.0 / bpm;
    return std::fabs(time - std::round(time / step) * step);
}

std::set<int64_t> Steps(const TrackDescription& track, std::initializer_list<InstrumentKind> kinds,
                        float minVelocity) {
    std::set<int64_t> steps;
    for (const Instrument& i : track.instruments) {
        if (std::find(kinds.begin(), kinds.end(), i.kind) == kinds.end()) continue;
        for (const ScheduledEvent& e : Arrange(track, i.name))
            if (e.velocity >= minVelocity) steps.insert(e.step);
    }
    return steps;
}

// Every detected onset lies within 1 ms of a grid step, and every expected step has an onset within
// 1 ms of its time.
void ExpectOnsetsOnGrid(const std::string& what, double bpm, const StereoBuffer& audio,
                        const std::set<int64_t>& expected, const OnsetSettings& settings = {}) {
    const std::vector<int64_t> onsets = DetectOnsets(audio, kSampleRate, settings);
    ASSERT_FALSE(onsets.empty()) << what;
    for (int64_t sample : onsets) {
        const double t = static_cast<double>(sample) / kSampleRate;
        EXPECT_LE(GridError(t, bpm), kTolerance) << what << ": onset at " << t << " s is off the grid";
    }
    for (int64_t step : expected) {
        const double t = step * 15.0 / bpm;
        const bool found = std::any_of(onsets.begin(), onsets.end(), [&](int64_t s) {
            return std::fabs(static_cast<double>(s) / kSampleRate - t) <= kTolerance;
        });
        EXPECT_TRUE(found) << what << ": no onset within 1 ms of step " << step << " (" << t << " s)";
    }
}

// 137.5 and 163 BPM give steps that are not whole samples; 8 bars show nothing drifts.
constexpr double kTempos[] = {90.0, 120.0, 137.5, 163.0, 170.0};

TEST(OnsetGrid, EverythingHeardInTheFullMixIsOnTheGrid) {
    for (double bpm : kTempos) {
        const TrackDescription track = ParseTrackDescription(FixtureTrack(bpm, 8), "fixture");
        const RenderedTrack rendered = RenderTrack(track);
        const std::vector<int64_t> onsets = DetectOnsets(rendered.audio, kSampleRate);
        // At least the kick on every beat is heard.
        EXPECT_GE(onsets.size(), static_cast<size_t>(track.TotalBeats())) << bpm << " BPM";
        for (int64_t sample : onsets) {
            const double t = static_cast<double>(sample) / kSampleRate;
            EXPECT_LE(GridError(t, bpm), kMixTolerance)
                << bpm << " BPM: onset at " << t << " s is off the grid";
        }
    }
}

TEST(OnsetGrid, EveryHitAndNoteOfAStemIsHeardOnItsStep) {
    // Each instrument alone, so no other part hides its attacks. Drums are listened to as the full
    // mix is; tonal notes over the whole band, where a note rising out of the silence after the last
    // one is heard at once.
    OnsetSettings broadband;
    broadband.highPassHz = {0.0};
    for (double bpm : kTempos) {
        const TrackDescription track = ParseTrackDescription(FixtureTrack(bpm, 8), "fixture");
        for (const char* stem : {"kick", "snare", "hat", "clap", "bass", "lead"}) {
            RenderOptions options;
            options.only = {stem};
            const RenderedTrack rendered = RenderTrack(track, options);
            const InstrumentKind kind = track.FindInstrument(stem)->kind;
            ExpectOnsetsOnGrid(std::string(stem) + " at " + std::to_string(bpm) + " BPM", bpm, rendered.audio,
                               Steps(track, {kind}, 0.8f), IsDrum(kind) ? OnsetSettings{} : broadband);
        }
    }
}

TEST(OnsetGrid, NotesStartAtTheRoundedSampleOfTheirStep) {
    // round(step * 60 / BPM / 4 * rate), never an accumulated sum of step lengths.
    const TrackDescription track = ParseTrackDescription(FixtureTrack(137.5, 8), "fixture");
    const RenderedTrack rendered = RenderTrack(track);
    ASSERT_FALSE(rendered.onsets.empty());
    for (const RenderedOnset& onset : rendered.onsets) {
        const int64_t expected =
            std::llround(static_cast<double>(onset.step) * 60.0 / 137.5 / 4.0 * kSampleRate);
        EXPECT_EQ(onset.sample, expected) << onset.instrument << " step " << onset.step;
    }
}

}  // namespace
}  // namespace sb::compose
