// --sdk-log: a headless run on a fresh data folder prints the toolkit's start-up in its fifteen steps;
// without the option the toolkit says nothing of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Program.h"
#include "platform/core/Log.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {
namespace {

std::vector<std::string> StartUpSteps(const LogCapture& log) {
    std::vector<std::string> steps;
    for (const auto& l : log.Lines())
        if (auto at = l.text.find("TarnToolKit start-up step "); at != std::string::npos)
            steps.push_back(l.text.substr(at + 26, l.text.find(':', at) - at - 26));
    return steps;
}

TEST(SdkLog, AHeadlessRunPrintsTheToolkitStartUpOnlyWhenAskedTo) {
    for (bool sdkLog : {true, false}) {
        SCOPED_TRACE(sdkLog ? "--sdk-log" : "without --sdk-log");
        const auto data = std::filesystem::path(SKYBEAT_TEST_TMP) / "app" / (sdkLog ? "sdk-log" : "quiet");
        std::filesystem::remove_all(data);
        CommandLine options;
        options.headless = true;
        options.sdkLog = sdkLog;
        options.frames = 300;
        options.dataDir = data.string();
        options.assetsDir = SKYBEAT_TEST_ASSETS;
        LogCapture log;
        EXPECT_EQ(RunProgram(options), 0);
        TarnGamesLoger::SetPrinting(false);
        std::vector<std::string> expected;
        if (sdkLog)
            for (int i = 1; i <= 15; ++i)
                expected.push_back(std::to_string(i) + "/15");
        EXPECT_EQ(StartUpSteps(log), expected);
        if (!sdkLog) {
            EXPECT_FALSE(log.Contains("[TarnGames]"));
        }
    }
}

}  // namespace
}  // namespace sb
