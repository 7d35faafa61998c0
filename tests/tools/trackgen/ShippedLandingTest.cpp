// Every platform of every shipped track lands on a hit a player hears: its time falls within 10 ms
// of a percussive onset that aubio finds in the decoded music file (the file, not the composer's
// note list, so a hit buried in the mix or shifted by the encoder would show).
#include <aubio/aubio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "compose/synth/AudioEncoder.h"
#include "content/TrackLayout.h"
#include "gameplay/LevelDataset.h"
#include "platform/assets/JsonReader.h"

namespace sb::trackgen {
namespace {
namespace fs = std::filesystem;

const fs::path kAssets = SKYBEAT_TEST_ASSETS;

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Onset times (seconds) of the mono sum through aubio's complex-domain detector. A second of silence
// goes first, so a hit at the very start of the music is an onset like any other.
std::vector<double> PercussiveOnsets(const compose::StereoBuffer& audio, int rate) {
    constexpr uint_t kWindow = 1024, kHop = 128;
    struct Deleter {
        void operator()(aubio_onset_t* o) const { del_aubio_onset(o); }
        void operator()(fvec_t* v) const { del_fvec(v); }
    };
    std::unique_ptr<aubio_onset_t, Deleter> onset(
        new_aubio_onset("complex", kWindow, kHop, static_cast<uint_t>(rate)));
    std::unique_ptr<fvec_t, Deleter> in(new_fvec(kHop)), out(new_fvec(1));
    // Twice the method's default threshold: the clear attacks of drums, not every swell of a pad.
    aubio_onset_set_threshold(onset.get(), 0.6f);
    aubio_onset_set_minioi_ms(onset.get(), 20.0f);
    const int64_t lead = rate;
    const int64_t total = lead + audio.Frames();
    std::vector<double> times;
    for (int64_t from = 0; from < total; from += kHop) {
        smpl_t* x = fvec_get_data(in.get());
        for (uint_t i = 0; i < kHop; ++i) {
            const int64_t at = from + i - lead;
            x[i] = at >= 0 && at < audio.Frames()
                       ? 0.5f * (audio.left[static_cast<size_t>(at)] + audio.right[static_cast<size_t>(at)])
                       : 0.0f;
        }
        aubio_onset_do(onset.get(), in.get(), out.get());
        if (fvec_get_sample(out.get(), 0) != 0)
            times.push_back(static_cast<double>(aubio_onset_get_last(onset.get())) / rate - 1.0);
    }
    return times;
}

TEST(ShippedLanding, EveryPlatformLandsWithin10MsOfAHeardHit) {
    int tracks = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "Levels")) {
        if (entry.path().filename() == "LevelsCollection.json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<uint8_t> text = ReadBytes(entry.path());
        auto json = ParseJson(std::string(text.begin(), text.end()), entry.path().string());
        ASSERT_TRUE(json.Ok());
        auto level = LevelDataset::FromJson(json.Value(), AssetSource{entry.path().string(), "level"});
        ASSERT_TRUE(level.Ok()) << level.Error().Message();
        const LevelDataset& track = level.Value();
        const compose::DecodedAudio music =
            compose::DecodeAudio(ReadBytes(kAssets / track.AudioClipRef.Path()));
        const std::vector<double> onsets = PercussiveOnsets(music.audio, music.sampleRate);
        ASSERT_FALSE(onsets.empty());
        const double speed = TrackLayout::Speed(track);
        double worst = 0.0;
        for (size_t i = 0; i < track.PlatformSettings.size(); ++i) {
            const double t = track.PlatformSettings[i].Z / speed;
            auto next = std::lower_bound(onsets.begin(), onsets.end(), t);
            double nearest = 1e9;
            if (next != onsets.end()) nearest = *next - t;
            if (next != onsets.begin()) nearest = std::min(nearest, t - *std::prev(next));
            worst = std::max(worst, nearest);
            EXPECT_LE(nearest, 0.010)
                << "platform " << i << " at " << t << " s: nearest onset " << nearest * 1000.0 << " ms away";
        }
        RecordProperty(entry.path().stem().string() + "_worst_ms", std::to_string(worst * 1000.0));
        ++tracks;
    }
    EXPECT_GE(tracks, 8);
}

}  // namespace
}  // namespace sb::trackgen
