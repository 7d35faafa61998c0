// The analytics file: the exact line of each kind of event (keys and custom fields in order), usage
// periods, impressions without ad unit identifiers, text that is not UTF-8, and write failures
// reported once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsTestFolder.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/sdk/LocalAnalytics.h"

namespace sb {
namespace {

using testing::PrefsTestFolder;
using testing::ReadBytes;

// Splits the file at newlines and drops them. Text left over after the last newline fails the
// calling test: "a\nb\n" gives a and b, while "a\nb" gives only a and a failure. An empty file
// gives no lines and passes.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::string text = ReadBytes(file), line;
    for (char c : text) {
        if (c == '\n')
            lines.push_back(std::exchange(line, {}));
        else
            line.push_back(c);
    }
    EXPECT_TRUE(line.empty()) << "the file ends with a whole line";
    return lines;
}

// Passed to LocalAnalytics as its clock, so whole lines can be compared exactly.
std::string FixedTime() {
    return "2026-12-24T21:00:00.000Z";
}

TEST(LocalAnalytics, WritesOneLinePerEventWithFieldsInOrder) {
    PrefsTestFolder dir;
    World world;
    {
        // The service is destroyed at the end of the inner block, before the file is read.
        // Initialize is not called here, so no session lines are expected among the four events.
        LocalAnalytics analytics(world, dir.Path(), JsonLinesFile::kDefaultMaxBytes, FixedTime);
        analytics.AddProgressionEvent(ProgressionStatus::Start, "World", "7", "Phase",
                                      {{"level_cycle_number", int64_t{1}},
                                       {"level_number", int64_t{7}},
                                       {"level_position", int64_t{7}},
                                       {"level_type", std::string("Regular")}},
                                      false);
        // "level_time" is deliberately ahead of "a": sorting the keys by name would swap them and
        // fail the comparison.
        analytics.AddProgressionEvent(ProgressionStatus::Complete, "World", "7", "Phase",
                                      {{"level_time", int64_t{95}}, {"a", int64_t{0}}}, false);
        analytics.AddDesignEvent("shop_open", {{"screen", std::string("Shop")}}, false);
        // An event without custom fields still writes an empty "fields" object, so the key is
        // present in each progression and design line.
        analytics.AddDesignEvent("empty", {}, false);
    }
    // Adjacent raw strings join into one expected line, and the commas separate the four lines.
    // Integers appear bare and strings quoted.
    EXPECT_EQ(Lines(dir / "analytics.jsonl"),
              (std::vector<std::string>{
                  R"({"time":"2026-12-24T21:00:00.000Z","category":"progression","status":"Start",)"
                  R"("hierarchy":["World","7","Phase"],"fields":{"level_cycle_number":1,"level_number":7,)"
                  R"("level_position":7,"level_type":"Regular"}})",
                  R"({"time":"2026-12-24T21:00:00.000Z","category":"progression","status":"Complete",)"
                  R"("hierarchy":["World","7","Phase"],"fields":{"level_time":95,"a":0}})",
                  R"({"time":"2026-12-24T21:00:00.000Z","category":"design","event":"shop_open",)"
                  R"("fields":{"screen":"Shop"}})",
                  R"({"time":"2026-12-24T21:00:00.000Z","category":"design","event":"empty","fields":{}})",
              }));
}

TEST(LocalAnalytics, UsagePeriodsAndImpressions) {
    PrefsTestFolder dir;
    World world;
    AdSimulator& ads = AdSimulator::Install(world, AdSimulatorOptions::Headless());
    {
        LocalAnalytics analytics(world, dir.Path(), JsonLinesFile::kDefaultMaxBytes, FixedTime);
        // With manual handling off, the service writes the session start and end itself. The
        // setting is made before Initialize, which begins the session.
        analytics.Settings().manualSessionHandling = false;
        analytics.Initialize();
        analytics.Initialize();  // once only
        // The simulator belongs to the world and outlives the service, so the service's destructor
        // has to end this subscription.
        analytics.SubscribeToAdImpressions(ads);
        ads.InitializeSdk();
        ads.LoadInterstitial("secret-unit-id");
        world.StepFrames(1);
        ads.ShowInterstitial("secret-unit-id", "NEXT_STAGE");
        world.StepFrames(1);
    }
    // A subscription left behind would be reached by this show and would add a fourth line or
    // touch a destroyed object.
    ads.LoadInterstitial("secret-unit-id");
    ads.ShowInterstitial("secret-unit-id", "AFTER");  // the analytics service is gone: nothing is written
    world.StepFrames(1);
    const auto lines = Lines(dir / "analytics.jsonl");
    // One start despite two Initialize calls, one impression for the one show, and the end written
    // as the inner block closed.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"time":"2026-12-24T21:00:00.000Z","category":"session","event":"start"})");
    EXPECT_EQ(lines[1],
              R"({"time":"2026-12-24T21:00:00.000Z","category":"impression","format":"interstitial",)"
              R"("placement":"NEXT_STAGE","network":"Simulator","revenue":0.0})");
    EXPECT_EQ(lines[2], R"({"time":"2026-12-24T21:00:00.000Z","category":"session","event":"end"})");
    for (const auto& line : lines)
        EXPECT_EQ(line.find("secret-unit-id"), std::string::npos);
}

TEST(LocalAnalytics, TextThatIsNotUtf8StillGivesAJsonLine) {
    PrefsTestFolder dir;
    World world;
    LocalAnalytics analytics(world, dir.Path());
    // The bytes ff and fe never occur in UTF-8, and c3 opens a two-byte sequence whose second byte
    // is absent. Both the event name and a field value are covered.
    analytics.AddDesignEvent("bad\xff\xfe", {{"value", std::string("\xc3")}}, false);
    // The service is still alive here, so the event must reach the file without waiting for the
    // destructor.
    const auto lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    // With exceptions turned off, a line that is not valid JSON gives a discarded value, which the
    // next check reports as an ordinary test failure.
    const auto json = nlohmann::json::parse(lines[0], nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["category"], "design");
    // This test uses the default clock, so the time can only be checked for being present.
    EXPECT_FALSE(json["time"].get<std::string>().empty());
}

TEST(LocalAnalytics, AFileThatCannotBeWrittenIsReportedOnce) {
    PrefsTestFolder dir;
    World world;
    // The folder is not created, so each of the three events below fails to be written, yet only
    // the first failure may log an error.
    LocalAnalytics analytics(world, dir / "no-such-folder");
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        analytics.AddDesignEvent("e", {}, false);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "analytics.jsonl"));
}

}  // namespace
}  // namespace sb
