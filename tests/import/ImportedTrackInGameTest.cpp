// An imported track in the shipped game: listed on the tracks screen after the shipped tracks, open and
// free, picked with its play button, and played to its finish headless, the ball waiting through the
// song's lead-in and then landing every jump on the imported grid's beats with the music and the scroll
// together.
#include <gtest/gtest.h>

#include <cmath>

#include "ImportFixture.h"
#include "content/TrackLayout.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelMovement.h"
#include "gameplay/PlayerMovement.h"
#include "import/TrackImporter.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicClock.h"
#include "support/SteeringBot.h"
#include "ui/screens/ShippedGameScene.h"
#include "ui/screens/TrackBlock.h"
#include "ui/screens/TracksScreen.h"

namespace sb::import {
namespace {

namespace fs = std::filesystem;

class ImportedTrackInGame : public test::ShippedGameScene {
protected:
    void SetUp() override {
        ShippedGameScene::SetUp();
        // 12 bars at 128 BPM after 3 s of silence: a lead-in long enough to wait through on a ride.
        const testing::Song song = testing::ComposedSong(128, 12, 3.0);
        const fs::path dir = testing::FreshFolder("in-game-song");
        imported = ImportTrack(
            {testing::WriteWav(dir, "Own Song.wav", song.audio), DataDir(), SongDifficulty::Normal, ""});
        ASSERT_TRUE(imported.ok) << imported.line;
        beforeScenes = [](World& w) { MusicClock::Install(w); };  // as the program does
    }

    ImportResult imported;
};

TEST_F(ImportedTrackInGame, ListedOpenPickedAndPlayedOnItsGrid) {
    Seed([](PreferencesStore& s) {
        s.SetInt("483caab9-5f5d-50c8-9b83-db46ad964791", 1);  // Mossglass Evening, the first track, is open
    });
    Start();
    LevelsSystem* levels = LevelsSystem::Instance();
    ASSERT_NE(levels, nullptr);
    const std::vector<LevelDatasetPtr> catalogue = levels->LevelDatasets();
    ASSERT_GE(catalogue.size(), 2u);
    const LevelDatasetPtr own = catalogue.back();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GUID, imported.guid);
    EXPECT_EQ(own->Cost, 0);
    EXPECT_NE(levels->CurrentLevelDataset(), own) << "the progress starts with the shipped tracks";

    // The tracks screen: the shipped tracks keep their rule (the first and the next closed one
    // playable), the imported one comes last, open, with its play button and no price.
    auto* tracks = Show<TracksScreen>("Tracks");
    ASSERT_NE(tracks, nullptr);
    Seconds(1.5f);
    ASSERT_TRUE(tracks->IsBuilt());
    ASSERT_EQ(tracks->Blocks().size(), catalogue.size());
    for (size_t i = 0; i + 1 < catalogue.size(); ++i)
        EXPECT_EQ(tracks->Blocks()[i].Get()->IsPlayable(), i < 2) << catalogue[i]->SongName;
    TrackBlock* block = tracks->Blocks().back().Get();
    EXPECT_EQ(block->Dataset(), own);
    EXPECT_TRUE(block->IsPlayable());
    EXPECT_FALSE(block->GetParts().coinsButtonBuy->Owner().ActiveInHierarchy());
    EXPECT_FALSE(block->GetParts().rwButtonBuy->Owner().ActiveInHierarchy());
    // Last in the list, it stands at the list's far end: drawn into view first.
    Drag({540, 800}, {540, 1400}, 20);
    Seconds(1);
    Tap(block->GetParts().playButton);
    EXPECT_EQ(OnDisk().GetString("SELECTED_LEVEL", ""), imported.guid);
    Seconds(0.5f);  // the reload starts after the pick's sound
    StepUntilLevelScene();
    for (int i = 0; i < 600 && !(GameManager::Instance() && LevelConfig::Instance()); ++i)
        world->StepFrames(1);
    world->StepFrames(30);
    ASSERT_EQ(LevelsSystem::Instance()->CurrentLevelDataset()->GUID, imported.guid);
    EXPECT_EQ(OnDisk().GetInt(imported.guid, 0), 0) << "picked, not bought";

    // The run, steered perfectly from the main menu's start tap to the finish.
    GameManager* game = GameManager::Instance();
    PlayerMovement* ball = world->FindFirst<PlayerMovement>();
    LevelConfig* level = LevelConfig::Instance();
    ASSERT_TRUE(game && ball && level);
    const LevelMovement* movement = level->Owner().Find<LevelMovement>();
    ASSERT_NE(movement, nullptr);
    bool started = false, finished = false;
    int rescues = 0, falls = 0;
    game->OnLevelStart.Add([&] { started = true; });
    game->OnLevelFinish.Add([&] { finished = true; });
    game->OnSaveOnWings.Add([&] { ++rescues; });
    game->OnFall.Add([&] { ++falls; });
    TapAt({540, 1000});
    ASSERT_TRUE(started);

    const LevelDataset& track = *LevelsSystem::Instance()->CurrentLevelDataset();
    const double speed = TrackLayout::Speed(track);
    // The scroll runs at the imported grid's tempo.
    EXPECT_NEAR(movement->Speed, imported.bpm / 60.0 * track.SpeedScale, 1e-3);
    const double firstLandingDue = track.PlatformSettings[1].Z / speed;
    EXPECT_GE(firstLandingDue, imported.grid.origin - 1e-3) << "the ball waits through the lead-in";
    double firstLanding = -1.0, maxMusicVsScroll = 0.0;
    test::SteeringBot bot;
    const int maxFrames = static_cast<int>((imported.duration + 10.0) * 60.0);
    for (int frame = 0; frame < maxFrames && !finished && falls == 0; ++frame) {
        bot.Feed(*world);
        world->StepFrames(1);
        const PlayerMovement::Landings& l = ball->Stats();
        const AudioSource* music = level->Music();
        if (firstLanding < 0 && l.perfect + l.great > 0 && music) firstLanding = music->Time();
        if (music && music->IsPlaying() && movement->IsMoving()) {
            const double travelled = -level->GetTransform().Position().z / movement->Speed;
            maxMusicVsScroll = std::max(maxMusicVsScroll, std::fabs(music->Time() - travelled));
        }
    }
    const PlayerMovement::Landings& l = ball->Stats();
    EXPECT_TRUE(finished);
    EXPECT_EQ(rescues, 0);
    EXPECT_EQ(l.missed, 0);
    // Every platform after the one the ball starts on is landed on, each within a frame of its beat.
    EXPECT_EQ(l.perfect + l.great, static_cast<int>(track.PlatformSettings.size()) - 1);
    EXPECT_LT(l.maxBeatErrorSeconds, 1.0 / 60.0);
    EXPECT_NEAR(firstLanding, firstLandingDue, 1.0 / 60.0);
    EXPECT_LT(maxMusicVsScroll, 1e-3);
}

}  // namespace
}  // namespace sb::import
