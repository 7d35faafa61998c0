// One whole run of the shipped game, headless on the virtual clock, through the player's own input:
// a tap on the menu starts the run, the HUD comes up and takes a tap (pause, resume), a steer off the
// track makes the ball fall, the lose screen's continue is paid by an advert and the ball respawns,
// the arrow keys steer it over every platform to the finish, and the win screen lights its stars and
// stores the record in prefs.json.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ShippedGameScene.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/Platform.h"
#include "gameplay/PlayerMovement.h"
#include "gameplay/ScoreManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiGroup.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LoseScreen.h"
#include "ui/screens/PauseScreen.h"
#include "ui/screens/WinScreen.h"

namespace sb {
namespace {

class RunEndToEnd : public test::ShippedGameScene {
protected:
    void Hold(Key key, bool held) { world->Input().keyHeld[static_cast<size_t>(key)] = held; }
    // Holds the arrow key toward the next platform ahead of the ball (none: both released).
    void SteerToNextPlatform() {
        const Transform& ball = world->FindFirst<PlayerMovement>()->GetTransform();
        const Platform* next = nullptr;
        float nearest = std::numeric_limits<float>::max();
        std::vector<Platform*> platforms;
        if (LevelConfig* level = LevelConfig::Instance())
            level->Owner().FindAllInChildren<Platform>(platforms);
        for (Platform* p : platforms) {
            const float z = p->GetTransform().Position().z - ball.Position().z;
            if (z > 0.5f && z < nearest) {
                nearest = z;
                next = p;
            }
        }
        const float dx = next ? next->GetTransform().Position().x - ball.Position().x : 0.0f;
        Hold(Key::Left, dx < -0.05f);
        Hold(Key::Right, dx > 0.05f);
    }
};

TEST_F(RunEndToEnd, TapFallContinueRespawnFinishAndTheRecordIsStored) {
    Seed([](PreferencesStore& s) { s.SetInt("WINGS", 0); });  // the fall goes to the lose screen
    Start();
    UiScreenManager& screens = Screens();
    InGameScreen* hud = screens.GetActiveScreen<InGameScreen>("Ingame");
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->Receiver()->Enabled());

    // Tap to start: the menu zooms away, the HUD fades in and takes touches.
    TapAt({540, 1000});
    Seconds(1);
    ASSERT_FALSE(screens.IsScreenActive("MainMenu"));
    EXPECT_FLOAT_EQ(hud->ContentGroup()->Alpha(), 1.0f);
    Tap(hud->PauseButtonObject()->Find<Button>());
    Seconds(0.5f);
    auto* pause = screens.GetActiveScreen<PauseScreen>("PauseScreen");
    ASSERT_NE(pause, nullptr) << "the HUD's pause button answered the tap";
    Tap(pause->ContinueButton());
    Seconds(1.5f);
    ASSERT_FALSE(screens.IsScreenActive("PauseScreen"));

    // Steer hard off the track: the ball misses its landing and falls.
    Hold(Key::Left, true);
    for (int i = 0; i < 600 && !screens.IsScreenActive("Lose"); ++i)
        world->StepFrames(1);
    Hold(Key::Left, false);
    auto* lose = screens.GetActiveScreen<LoseScreen>("Lose");
    ASSERT_NE(lose, nullptr) << "the fall brought up the lose screen";
    int respawns = 0;
    GameManager::Instance()->OnRespawn.Add([&] { ++respawns; });
    Seconds(0.5f);
    Tap(lose->ContinueButton());
    Seconds(0.5f);
    EXPECT_EQ(respawns, 1) << "the advert's reward respawned the ball";
    EXPECT_FALSE(screens.IsScreenActive("Lose"));

    // The arrow keys steer over every platform to the finish; the win screen follows 2 s after it.
    bool fellAgain = false;
    for (int i = 0; i < 60 * 150 && !screens.IsScreenActive("Win"); ++i) {
        SteerToNextPlatform();
        world->StepFrames(1);
        fellAgain = fellAgain || screens.IsScreenActive("Lose");
        if (fellAgain) break;
    }
    Hold(Key::Left, false);
    Hold(Key::Right, false);
    ASSERT_FALSE(fellAgain) << "the steering missed a platform";
    auto* win = screens.GetActiveScreen<WinScreen>("Win");
    ASSERT_NE(win, nullptr);
    const ScoreManager& score = *ScoreManager::Instance();
    EXPECT_GE(score.ScoreState(), 0) << "a whole track earns stars";
    Seconds(3);
    EXPECT_EQ(win->ScoreText()->Text(), std::to_string(score.ScoreAmount()));
    for (int32_t s = 0; s <= score.ScoreState(); ++s)
        EXPECT_FLOAT_EQ(win->Star(size_t(s))->GetColor().a, 1.0f) << "star " << s;
    const std::string guid = LevelConfig::Instance()->LevelDataset()->GUID;
    const PreferencesStore disk = OnDisk();
    EXPECT_EQ(disk.GetInt("R" + guid, 0), score.ScoreAmount()) << "the record is in prefs.json";
    EXPECT_EQ(disk.GetInt(guid, 0), 1) << "and the track is open";
}

}  // namespace
}  // namespace sb
