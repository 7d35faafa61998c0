// The shipped tracks' music imported like a player's song: the importer finds each one's tempo (the
// pulse of its kick and snare, not the busier grid of its hats) and its beats, so every platform of
// the imported track lands on a beat of the shipped grid.
#include <gtest/gtest.h>

#include <cmath>

#include "ImportFixture.h"
#include "content/TrackLayout.h"
#include "gameplay/LevelsCollection.h"
#include "import/TrackImporter.h"
#include "platform/assets/AssetDatabase.h"

namespace sb::import {
namespace {

namespace fs = std::filesystem;

TEST(ShippedMusic, ReimportsAtItsTempoWithPlatformsOnItsBeats) {
    AssetDatabase db(SKYBEAT_TEST_ASSETS);
    auto catalogue = db.Load<LevelsCollection>(AssetRef("Levels/LevelsCollection.json"));
    ASSERT_TRUE(catalogue);
    ASSERT_FALSE(catalogue.Value()->LevelDatasets.empty());
    for (const AssetRef& ref : catalogue.Value()->LevelDatasets) {
        auto shipped = db.Load<LevelDataset>(ref);
        ASSERT_TRUE(shipped);
        const LevelDataset& s = *shipped.Value();
        SCOPED_TRACE(s.SongName);
        const fs::path dir = testing::FreshFolder("reimport-" + std::string(ref.Name()));
        const ImportResult r = ImportTrack(
            {fs::path(SKYBEAT_TEST_ASSETS) / s.AudioClipRef.Path(), dir, SongDifficulty::Normal, ""});
        ASSERT_TRUE(r.ok) << r.line;
        EXPECT_NEAR(r.bpm, s.BPM, 0.005 * s.BPM);
        // The composer's beat 0 is the start of the audio; every song is kept whole.
        EXPECT_EQ(r.sourceStart, 0.0);
        const double period = 60.0 / s.BPM;
        const LevelDataset track = testing::ReadTrack(dir / "imported" / (r.guid + ".json"));
        const double speed = TrackLayout::Speed(track);
        double worst = 0.0;
        for (size_t i = 1; i < track.PlatformSettings.size(); ++i)
            worst = std::max(worst, std::abs(std::remainder(track.PlatformSettings[i].Z / speed, period)));
        EXPECT_LE(worst, 0.015) << "a platform " << worst * 1000 << " ms from a beat of the shipped grid";
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace sb::import
