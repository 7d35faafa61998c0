// A run that is going on pauses when the player leaves the game (focus lost, window minimised), as the
// pause button does; nothing else pauses, and a paused run is not paused twice or resumed on return.
#include <gtest/gtest.h>

#include "levels/StartupFixture.h"
#include "platform/core/AppPresence.h"

namespace sb::testing {
namespace {

struct PresenceCase {
    const char* what;
    std::vector<std::string> script;  // "start", "fall", "respawn", "pause", "finish", "leave", "return"
    std::vector<std::string> pauses;  // OnPause as raised, "pause" / "resume"
    bool pauseScreenShown;
};

class GameManagerPresence : public StartupFixture {};

TEST_F(GameManagerPresence, LeavingTheGamePausesARunningRunOnly) {
    const PresenceCase cases[] = {
        {"a running run pauses", {"start", "leave"}, {"pause"}, true},
        {"coming back leaves it paused", {"start", "leave", "return"}, {"pause"}, true},
        {"each time the player leaves",
         {"start", "leave", "return", "resume", "leave"},
         {"pause", "resume", "pause"},
         true},
        {"the main menu does not pause", {"leave"}, {}, false},
        {"a paused run is not paused again", {"start", "pause", "leave"}, {"pause"}, true},
        {"the lose screen does not pause", {"start", "fall", "fall", "leave"}, {}, false},
        {"a respawned run pauses", {"start", "fall", "fall", "respawn", "leave"}, {"pause"}, true},
        {"a finished run does not pause", {"start", "finish", "leave"}, {}, false},
    };
    for (const PresenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDisk();
        WriteCatalogue({Slot::Track("A")});
        SeedPrefs([](PreferencesStore& p) { p.SetInt(GameManager::kWingsKey, 1); });
        StartToLevelScene();
        ASSERT_NE(game(), nullptr);
        std::vector<std::string> pauses;
        game()->OnPause.Add([&](bool p) { pauses.push_back(p ? "pause" : "resume"); });
        AppPresence& presence = AppPresence::Of(world());
        for (const std::string& step : c.script) {
            if (step == "start") game()->LevelStart();
            if (step == "fall") game()->Fall();
            if (step == "respawn") game()->Respawn();
            if (step == "pause") game()->SetPause(true);
            if (step == "resume") game()->SetPause(false);
            if (step == "finish") game()->LevelFinish();
            if (step == "leave") presence.SetPresent(false);
            if (step == "return") presence.SetPresent(true);
            world().StepFrames(1);
        }
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(Showing("PauseScreen"), c.pauseScreenShown);
        presence.SetPresent(true);
    }
}

}  // namespace
}  // namespace sb::testing
