// The stored output offset: what a hand-edited "AUDIO_OFFSET_MS" reads as, and how the stored value,
// the command line and the calibration reach the run's clock.
#include "services/AudioOffsetSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/audio/MusicClock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// A data folder whose prefs.json holds `json`.
fs::path DataFolder(const std::string& name, const std::string& json) {
    const fs::path dir = fs::path(SKYBEAT_TEST_TMP) / "audio-offset" / name;
    // The folder may hold a prefs.json from an earlier run or, for a name used in a loop, from the
    // pass before; each call starts empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << json;
    return dir;
}

TEST(AudioOffsetSetting, AHandEditedValueReadsAsItsNumberOrAsZero) {
    struct Case {
        const char* name;
        const char* value;  // the JSON of the stored value; empty: no key
        int reads;
        bool logged;
    };
    // Both limits, 300 and -300, are accepted, and a value beyond them reads as 0 instead of being
    // clamped. The last case is 2^32 + 40: cut to 32 bits it would pass as a believable 40, so the
    // range has to be checked on the full number.
    const Case cases[] = {
        {"none", "", 0, false},
        {"zero", "0", 0, false},
        {"late", "120", 120, false},
        {"early", "-45", -45, false},
        {"top", "300", 300, false},
        {"bottom", "-300", -300, false},
        {"above", "301", 0, true},
        {"below", "-1000", 0, true},
        {"text", "\"fast\"", 0, true},
        {"number-as-text", "\"40\"", 0, true},
        {"fraction", "40.5", 0, true},
        {"boolean", "true", 0, true},
        {"beyond-32-bits", "4294967336", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tests the first character: an empty string holds only its terminator, which is false,
        // and gives the JSON without the key.
        const std::string json = *c.value
                                     ? std::string("{\"AUDIO_OFFSET_MS\": ") + c.value + ", \"COINS\": 250}"
                                     : "{\"COINS\": 250}";
        World world;
        // Listening starts before the preferences are installed, so lines logged while the file
        // loads are counted too.
        LogCapture log;
        PreferencesService& prefs = PreferencesService::Install(world, DataFolder(c.name, json));
        EXPECT_EQ(AudioOffsetSetting::Read(prefs.Store()), c.reads);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "AUDIO_OFFSET_MS"), c.logged);
        if (c.logged) {
            EXPECT_EQ(log.Lines().size(), 1u) << "one log line";
        }
        EXPECT_EQ(prefs.Store().GetInt("COINS", 0), 250) << "the rest of the player's data is untouched";
    }
}

TEST(AudioOffsetSetting, TheCommandLineOverridesTheStoredValueForTheRun) {
    struct Case {
        std::optional<int> commandLine;
        int applied;
    };
    // An explicit 0 is not the same as no value: it overrides the stored 80, while nullopt lets it
    // through.
    for (const Case c : {Case{std::nullopt, 80}, Case{-20, -20}, Case{0, 0}}) {
        World world;
        PreferencesService& prefs =
            PreferencesService::Install(world, DataFolder("override", "{\"AUDIO_OFFSET_MS\": 80}"));
        EXPECT_EQ(AudioOffsetSetting::Apply(world, c.commandLine), c.applied);
        // The test installs no clock itself, so one must be there by the time Apply returns.
        EXPECT_EQ(world.Service<MusicClock>()->OffsetMilliseconds(), c.applied);
        EXPECT_EQ(prefs.Store().GetInt("AUDIO_OFFSET_MS", 0), 80) << "not written back";
        EXPECT_FALSE(prefs.Store().HasUnsavedChanges());
    }
}

TEST(AudioOffsetSetting, AStoredOffsetIsClampedAndAppliedAtOnce) {
    World world;
    PreferencesService& prefs = PreferencesService::Install(world, DataFolder("store", "{}"));
    MusicClock& clock = MusicClock::Install(world);
    EXPECT_EQ(AudioOffsetSetting::Store(world, 140), 140);
    EXPECT_EQ(clock.OffsetMilliseconds(), 140);
    // Storing clamps to the nearest limit, unlike reading, where an out-of-range value becomes 0.
    // The return value is what was really stored.
    EXPECT_EQ(AudioOffsetSetting::Store(world, -999), -300);
    EXPECT_EQ(prefs.Store().GetInt("AUDIO_OFFSET_MS", 0), -300);
    EXPECT_EQ(clock.OffsetMilliseconds(), -300);
}

}  // namespace
}  // namespace sb
