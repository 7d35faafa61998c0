// What makes the shipped music sound finished: the figures check fails outside each figure (the
// shipped files themselves are measured by the test music_figures), and the voices' envelopes never
// end in a step to silence, neither at a note's release nor where a drum is choked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "compose/synth/ComposeJob.h"
#include "compose/synth/DrumVoice.h"
#include "compose/synth/MusicFigures.h"
#include "compose/synth/TonalVoice.h"
#include "compose/synth/TrackParser.h"
#include "compose/synth/TrackRenderer.h"

namespace sb::compose {
namespace {
namespace fs = std::filesystem;

const fs::path kRoot = fs::path(SKYBEAT_TEST_ASSETS).parent_path();

std::vector<TrackDescription> ShippedTracks() {
    std::vector<TrackDescription> tracks;
    for (const auto& entry : fs::directory_iterator(kRoot / "tools/compose/tracks"))
        if (entry.path().extension() == ".json") tracks.push_back(LoadTrackDescription(entry.path()));
    return tracks;
}

// Peak of |x| over [from, to) of the mono sum.
float PeakOver(const StereoBuffer& b, int64_t from, int64_t to) {
    float peak = 0.0f;
    for (int64_t i = std::max<int64_t>(0, from); i < std::min(to, b.Frames()); ++i)
        peak = std::max(peak, std::fabs(b.left[static_cast<size_t>(i)] + b.right[static_cast<size_t>(i)]));
    return peak;
}

// Index one past the last sample that is not silent.
int64_t SoundingEnd(const StereoBuffer& b) {
    for (int64_t i = b.Frames(); i-- > 0;)
        if (b.left[static_cast<size_t>(i)] != 0.0f || b.right[static_cast<size_t>(i)] != 0.0f) return i + 1;
    return 0;
}

// A voice ends on a ramp: its last millisecond is at least 20 dB below the 10 ms before its fade.
void ExpectRampedEnd(const StereoBuffer& b, int64_t fadeStart, const std::string& what) {
    const int64_t end = SoundingEnd(b);
    ASSERT_GT(end, 0) << what;
    const int64_t ms = kSampleRate / 1000;
    const float before = PeakOver(b, fadeStart - 10 * ms, fadeStart);
    const float last = PeakOver(b, end - ms, end);
    EXPECT_LE(last, 0.1f * before) << what << ": ends in a step (" << last << " after " << before << ")";
}

TEST(MusicFigures, TheCheckFailsOutsideEachFigure) {
    // Even a snare left to ring for seconds darkens within a quarter second: its high band falls
    // 10 dB well before; a hit that does not (a figure the voices cannot make) fails the check.
    const TrackDescription track = ParseTrackDescription(R"({
      "name": "Ringing", "title": "Ringing", "style": "test", "bpm": 120, "tail": 1,
      "instruments": {"hat": {"decay": 0.1}, "snare": {"decay": 2.0, "noise": 1.0}},
      "patterns": {"hat": {"a": "x..............."}, "snare": {"a": "x..............."}},
      "sections": [{"name": "all", "bars": 1, "play": {"hat": "a", "snare": "a"}}]
    })",
                                                         "fixture");
    TrackFigures f;
    f.name = track.name;
    f.mix.highVersusMidDb = -11.0;
    f.mix.loudness = {-14.5, -0.5};
    f.hits = {MeasureHit(track, "hat", {}), MeasureHit(track, "snare", {}), HitFigure{"gong", 0.4, 6.0}};
    EXPECT_LT(f.hits[0].holdSeconds, 0.25);
    EXPECT_LT(f.hits[1].holdSeconds, 0.25);
    const std::vector<std::string> problems = FigureProblems(f);
    ASSERT_EQ(problems.size(), 6u);
    EXPECT_NE(problems[0].find("8-16 kHz"), std::string::npos);
    EXPECT_NE(problems[1].find("-14.5 LUFS"), std::string::npos);
    EXPECT_NE(problems[2].find("true peak"), std::string::npos);
    // The long snare is not 20 dB down after a quarter second; the gong fails both decay figures.
    EXPECT_NE(problems[3].find("snare"), std::string::npos);
    EXPECT_NE(problems[4].find("gong: the high band of a hit is 6.0 dB down"), std::string::npos);
    EXPECT_NE(problems[5].find("gong: the high band of a hit holds"), std::string::npos);
    f.mix.highVersusMidDb = -12.5;
    f.mix.loudness = {-16.9, -1.1};
    f.hits.resize(1);
    EXPECT_TRUE(FigureProblems(f).empty());
}

TEST(VoiceEnvelopes, NoShippedVoiceEndsInAStep) {
    const int64_t ms = kSampleRate / 1000;
    for (const TrackDescription& track : ShippedTracks()) {
        for (const Instrument& i : track.instruments) {
            const std::string what = track.name + " " + i.name;
            StereoBuffer out(static_cast<int64_t>((1.0 + 5.0 * i.settings.release) * kSampleRate));
            if (IsDrum(i.kind)) {
                // Choked 40 ms after its start, while it is still loud; and rung out on its own.
                RenderDrumHit({i.kind, 1.0f, 0, 7u, 40 * ms}, i.settings, kSampleRate, out);
                ExpectRampedEnd(out, 40 * ms, what + " choked");
                out.Silence();
                RenderDrumHit({i.kind, 1.0f, 0, 7u}, i.settings, kSampleRate, out);
                ExpectRampedEnd(out, SoundingEnd(out) - DrumHitLength(i.kind, i.settings, kSampleRate) / 5,
                                what + " rung out");
            } else {
                // A short note, released while its attack and decay are still under way.
                RenderTonalNote({{57, 64}, 1.0f, 0, 60 * ms, 7u}, i.settings, kSampleRate, out);
                ExpectRampedEnd(out, 60 * ms, what + " released");
            }
        }
    }
}

}  // namespace
}  // namespace sb::compose
