// The analytics implementation and its facade: the exact lines written for a level start, completion
// and failure (fields in order, "level_time" in whole seconds), the "Start" / "Win" / "Fail" events
// and their order against what is sent, design events; and the analytics and attribution start-ups
// with and without their keys.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "toolkit/AnalytycsManager.h"
#include "toolkit/TarnGamesLoger.h"
#include "toolkit/ToolkitTestWorld.h"
#include "toolkit/adapters/AppsFlyerInit.h"
#include "toolkit/adapters/GameAnalyticsEvents.h"
#include "toolkit/adapters/GameAnalyticsInit.h"

namespace sb {
namespace {

using testing::TestKeys;
using testing::ToolkitTestWorld;
using testing::ToolkitWorldOptions;
using Json = nlohmann::ordered_json;

// Drives the facade and the real implementation on a clock that moves only when a test advances
// it, so level times are exact.
class GameAnalyticsEventsTest : public ::testing::Test {
protected:
    GameAnalyticsEventsTest()
        : clock_(std::make_shared<ManualLocalTime>()),
          events_(env_.world, clock_),
          manager_(env_.world, events_, events_) {
        // Registered once the implementation and the facade are built, because a listener for an
        // event that does not exist yet would be dropped and raised_ would stay empty.
        for (const char* name : {"Start", "Win", "Fail"})
            env_.Observer().RegisterAction(
                name, TwoArgAction([this, name](const std::string& label, const std::any& p) {
                    raised_.push_back(std::string(name) + " " + label + " " +
                                      std::any_cast<const std::string&>(p));
                }));
    }

    // The order of these members matters: events_ uses the world and the clock, and manager_ uses
    // events_, so each is built after what it needs and destroyed before it.
    ToolkitTestWorld env_;
    std::shared_ptr<ManualLocalTime> clock_;
    GameAnalyticsEvents events_;
    AnalytycsManager manager_;
    std::vector<std::string> raised_;
};

TEST_F(GameAnalyticsEventsTest, LevelLinesCarryTheirFieldsInOrder) {
    manager_.SendLevelStart(1, 1, 1, "Regular");
    // Times are cut down to whole seconds and not rounded: 95.7 is sent as 95 and 12.999 as 12.
    clock_->Advance(95.7);
    manager_.SendLevelCompleted();
    manager_.SendLevelStart(2, 1, 2, "Regular");
    clock_->Advance(12.999);
    manager_.SendLevelFailed();
    const auto lines = env_.AnalyticsLines();
    ASSERT_EQ(lines.size(), 4u);
    const char* time = ToolkitTestWorld::kTime;
    // Json is the ordered variant, which keeps keys as they are written, so the expected text
    // lists the fields in the order they are sent. The level number appears twice, as the string
    // "1" in the hierarchy and as a number in the fields.
    EXPECT_EQ(lines[0],
              Json::parse(R"({"time":")" + std::string(time) +
                          R"(","category":"progression","status":"Start","hierarchy":["World","1","Phase"],)"
                          R"("fields":{"level_cycle_number":1,"level_number":1,"level_position":1,)"
                          R"("level_type":"Regular"}})"));
    // A completion carries level_time where the start carries level_type; the other three fields
    // repeat the values of the start before it.
    EXPECT_EQ(
        lines[1],
        Json::parse(R"({"time":")" + std::string(time) +
                    R"(","category":"progression","status":"Complete","hierarchy":["World","1","Phase"],)"
                    R"("fields":{"level_cycle_number":1,"level_number":1,"level_position":1,)"
                    R"("level_time":95}})"));
    // The lines alternate between start and end, so index 3 is the failure of level 2, whose
    // fields have the same shape as those of a completion.
    EXPECT_EQ(lines[3]["status"], "Fail");
    EXPECT_EQ(lines[3]["hierarchy"][1], "2");
    EXPECT_EQ(lines[3]["fields"].dump(),
              R"({"level_cycle_number":1,"level_number":2,"level_position":2,"level_time":12})");
    // Listeners receive the level number as a string, and the label differs from the event name:
    // "Win" comes with "LevelComplete".
    EXPECT_EQ(raised_, (std::vector<std::string>{"Start LevelStart 1", "Win LevelComplete 1",
                                                 "Start LevelStart 2", "Fail LevelFail 2"}));
}

TEST_F(GameAnalyticsEventsTest, WinListenersRunBeforeTheCompletionIsSent) {
    manager_.SendLevelStart(3, 1, 3, "Regular");
    size_t linesSeenByListener = 0;
    // The listener notes how many lines were written when it ran. It must see 1, the start alone;
    // the completion becomes the second line only after the listeners return.
    env_.Observer().RegisterAction("Win", TwoArgAction([&](const std::string&, const std::any&) {
                                       linesSeenByListener = env_.AnalyticsLines().size();
                                   }));
    manager_.SendLevelCompleted();
    EXPECT_EQ(linesSeenByListener, 1u);
    EXPECT_EQ(env_.AnalyticsLines().size(), 2u);
}

TEST_F(GameAnalyticsEventsTest, ACompletionWithoutAStartMeasuresNoTime) {
    // A huge advance makes the case clear: measuring from a default start time would give about
    // 1e9 seconds, while a completion with no start must report 0, with level number 0 as well.
    clock_->Advance(1e9);
    manager_.SendLevelCompleted();
    const auto lines = env_.AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["fields"]["level_time"], 0);
    EXPECT_EQ(lines[0]["fields"]["level_number"], 0);
}

TEST_F(GameAnalyticsEventsTest, DesignEventsCarryExactlyTheirValues) {
    manager_.SendDesignEvent("shop_open", {{"screen", "Shop"}});
    // An event without values still gets a fields object, written as {} and not left out.
    manager_.SendDesignEvent("empty", {});
    const auto lines = env_.AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "shop_open");
    EXPECT_EQ(lines[0]["fields"].dump(), R"({"screen":"Shop"})");
    EXPECT_EQ(lines[1]["fields"].dump(), "{}");
}

TEST_F(GameAnalyticsEventsTest, StartAndCompletionAreLogged) {
    TarnGamesLogerPrinting printing;
    LogCapture log;
    manager_.SendLevelStart(4, 1, 4, "Regular");
    // 3.5 seconds are logged as 3, the same cut to whole seconds as in the sent line. The log
    // message for a completion also names the level type, which the sent fields do not include.
    clock_->Advance(3.5);
    manager_.SendLevelCompleted();
    EXPECT_TRUE(log.Contains(
        "[GA] LevelStart event with level = 4 levelcycle = 1 levelIndex = 4 LevelType = Regular"));
    EXPECT_TRUE(
        log.Contains("[GA] LevelComplete event with level = 4 levelTime = 3 levelcycle = 1 levelIndex = 4 "
                     "LevelType = Regular"));
}

// Each row builds its own world with some keys taken out. Losing either analytics key stops
// analytics but not attribution, and losing the attribution key does the reverse, so the two
// start-ups must not depend on each other.
TEST(SdkStartUps, StartWithTheirKeysAndStopWithoutThem) {
    struct Case {
        const char* name;
        std::vector<std::string> missing;
        bool analyticsStarted;
        bool attributionStarted;
        const char* error;
    };
    const Case cases[] = {
        {"all keys", {}, true, true, nullptr},
        {"no secret key",
         {"GA_SecretKey"},
         false,
         true,
         "[SDK] Can't connect to GameAnalytics. Key is empty. Check the initial data."},
        {"no game key",
         {"GA_GameKey"},
         false,
         true,
         "[SDK] Can't connect to GameAnalytics. Key is empty. Check the initial data."},
        {"no attribution key",
         {"AF_SdkKey"},
         true,
         false,
         "[SDK] Can't connect to AppsFlyer. Key is empty. Check the initial data"},
    };
    for (const Case& c : cases) {
        ToolkitWorldOptions options;
        // The entry is removed altogether, not set to an empty text, and the start-up reports it
        // with its "Key is empty" message.
        for (const auto& name : c.missing)
            options.keys.erase(name);
        ToolkitTestWorld env(options);
        TarnGamesLogerPrinting printing;
        LogCapture log;
        // Both start-up objects are temporaries that are gone at the end of their statement, so
        // whatever is still to happen in the following frame must not refer to them.
        AppsFlyerInit(env.world).Initilize();
        GameAnalyticsInit(env.world).Initilize();
        env.world.StepFrames(1);
        EXPECT_EQ(env.analytics->IsInitialized(), c.analyticsStarted) << c.name;
        EXPECT_EQ(env.world.Service<IAttributionService>()->IsStarted(), c.attributionStarted) << c.name;
        // A row without an expected message, the one with all keys, makes no claim about errors.
        if (c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
        }
        if (c.analyticsStarted) {
            const AnalyticsServiceSettings& s = env.analytics->Settings();
            EXPECT_FALSE(s.manualSessionHandling) << c.name;
            EXPECT_TRUE(s.useBuildNumber) << c.name;
            // Asserted because the next lines read platforms[0], which is the Android entry only
            // if this index is 0. A failure here ends the whole test, including the rows that
            // follow.
            ASSERT_EQ(s.PlatformIndex("Android"), 0) << c.name;
            EXPECT_EQ(s.platforms[0].gameKey, TestKeys()["GA_GameKey"]) << c.name;
            EXPECT_EQ(s.platforms[0].secretKey, TestKeys()["GA_SecretKey"]) << c.name;
        }
        // TestKeys is the full set, so the search also covers the keys that were left out of this
        // row. Error messages about a missing key are checked in the same way as ordinary ones.
        for (const auto& line : log.Lines())
            for (const auto& [name, key] : TestKeys())
                EXPECT_EQ(line.text.find(key), std::string::npos) << c.name << ": " << line.text;
    }
}

}  // namespace
}  // namespace sb
