// The game's bridge to analytics in a world with the toolkit started by the game manager: the first
// level reports number 1 (cycle 1, position 1, "Regular") and raises "Start" with "1"; a finished level
// stores the next number; restarting without a finish reports the same number; a stored number at the
// top of the range does not wrap.
#include <gtest/gtest.h>

#include <any>
#include <climits>

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "toolkit/SDKEvents.h"
#include "toolkit/ToolkitTestWorld.h"

namespace sb {
namespace {

using testing::ToolkitTestWorld;

struct BridgeWorld {
    BridgeWorld() {
        game = &env.world.CreateObject("GameManager").Add<GameManager>();  // starts the toolkit
        env.world.CreateObject("SDKEvents").Add<SDKEvents>();
        env.world.StepFrames(1);
        env.Observer().RegisterAction("Start", TwoArgAction([this](const std::string&, const std::any& p) {
                                          started.push_back(std::any_cast<const std::string&>(p));
                                      }));
    }
    ToolkitTestWorld env;
    GameManager* game = nullptr;
    std::vector<std::string> started;
};

TEST(SDKEvents, ReportsLevelsAndCountsWonOnes) {
    BridgeWorld w;
    w.game->OnLevelStart.Raise();
    w.game->OnLevelFinish.Raise();
    EXPECT_EQ(w.env.Prefs().GetInt("LEVEL_NUM_", 0), 2);
    w.game->OnLevelStart.Raise();
    w.game->OnLevelStart.Raise();  // restarted after a fall: the same number
    EXPECT_EQ(w.started, (std::vector<std::string>{"1", "2", "2"}));
    std::vector<nlohmann::ordered_json> progression;
    for (auto& line : w.env.AnalyticsLines())
        if (line["category"] == "progression") progression.push_back(line);
    ASSERT_EQ(progression.size(), 4u);
    EXPECT_EQ(progression[0]["fields"].dump(),
              R"({"level_cycle_number":1,"level_number":1,"level_position":1,"level_type":"Regular"})");
    EXPECT_EQ(progression[1]["status"], "Complete");
    EXPECT_EQ(progression[2]["fields"]["level_number"], 2);
    EXPECT_EQ(progression[3]["fields"]["level_position"], 2);
}

TEST(SDKEvents, TheLevelNumberStopsAtTheTopOfItsRange) {
    BridgeWorld w;
    w.env.Prefs().SetInt("LEVEL_NUM_", INT32_MAX);
    w.game->OnLevelStart.Raise();
    w.game->OnLevelFinish.Raise();
    EXPECT_EQ(w.env.Prefs().GetInt("LEVEL_NUM_", 0), INT32_MAX);
}

}  // namespace
}  // namespace sb
