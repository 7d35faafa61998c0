// Remote configuration from the data folder: values and their text, bad entries dropped, a damaged
// file ignored with one message, and the update notification when the values changed since the
// previous run (delivered once, to the first listeners).
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsTestFolder.h"
#include "platform/sdk/RemoteConfigFile.h"

namespace sb {
namespace {

using testing::PrefsTestFolder;
using testing::WriteBytes;

TEST(RemoteConfigFile, ReadsTextsAndNumbersAndDropsOtherValues) {
    PrefsTestFolder dir;
    WriteBytes(dir / "remote_config.json",
               R"({"inters_cd":"45","inters_level":3,"ratio":0.5,"flag":true,"list":[1],)"
               R"("ab_id":"exp-1","ab_variant_id":"B"})");
    World world;
    LogCapture log;
    RemoteConfigFile config(world, dir.Path());
    EXPECT_EQ(config.GetRemoteConfigValue("inters_cd", "30"), "45");
    EXPECT_EQ(config.GetRemoteConfigValue("inters_level", "2"), "3");
    EXPECT_EQ(config.GetRemoteConfigValue("ratio", ""), "0.5");
    EXPECT_EQ(config.GetRemoteConfigValue("flag", "kept"), "kept");
    EXPECT_EQ(config.GetRemoteConfigValue("missing", "default"), "default");
    EXPECT_EQ(config.ABTestingId(), "exp-1");
    EXPECT_EQ(config.ABTestingVariantId(), "B");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);  // "flag" and "list"
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(RemoteConfigFile, ADamagedFileIsIgnoredWithOneMessage) {
    const char* damaged[] = {"{\"inters_cd\":", "[\"inters_cd\", 45]", "\"45\"", "\xff\xfe{}"};
    for (const char* text : damaged) {
        PrefsTestFolder dir;
        WriteBytes(dir / "remote_config.json", text);
        World world;
        LogCapture log;
        RemoteConfigFile config(world, dir.Path());
        EXPECT_TRUE(config.Damaged()) << text;
        EXPECT_EQ(config.GetRemoteConfigValue("inters_cd", "30"), "30") << text;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "remote_config.json")) << text;
        EXPECT_FALSE(config.UpdatePending()) << text;
    }
}

TEST(RemoteConfigFile, TellsListenersWhenTheValuesChangedSinceThePreviousRun) {
    PrefsTestFolder dir;
    // Each run: a world with the service; count the update notifications over a few frames, with the
    // listener added after the first frame (the toolkit starts later than the service).
    auto run = [&](const std::string* file) {
        if (file)
            WriteBytes(dir / "remote_config.json", *file);
        else
            std::filesystem::remove(dir / "remote_config.json");
        World world;
        RemoteConfigFile& config = RemoteConfigFile::Install(world, dir.Path());
        world.StepFrames(3);
        int updates = 0;
        config.OnRemoteConfigUpdated.Add([&] { ++updates; });
        world.StepFrames(3);
        return updates;
    };
    const std::string a = R"({"inters_cd":"45"})";
    const std::string b = R"({"inters_cd":"50"})";
    const std::string damaged = "{";
    EXPECT_EQ(run(nullptr), 0) << "no file, no earlier run: nothing changed";
    EXPECT_EQ(run(&a), 1) << "first values";
    EXPECT_EQ(run(&a), 0) << "same values";
    EXPECT_EQ(run(&damaged), 0) << "a damaged file is ignored";
    EXPECT_EQ(run(&a), 0) << "the last good values are still the ones seen";
    EXPECT_EQ(run(&b), 1) << "changed";
    EXPECT_EQ(run(nullptr), 1) << "values gone";
}

}  // namespace
}  // namespace sb
