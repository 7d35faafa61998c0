// A prefs.json edited by hand or damaged on a player's machine: every key the game reads holds a value
// of the wrong type, a 32-bit extreme, -1, an empty or a huge string. The program still starts over the
// shipped assets, plays the level scene for a while, saves on exit, and the saved file is whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Program.h"
#include "platform/core/Log.h"
#include "support/TestScratch.h"

namespace sb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Key {
    std::string name;
    bool isInt;  // the game stores an integer here (else a string)
};

json ReadJsonFile(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// Every key the game keeps in the preferences, with the names built from the shipped tracks and skins.
std::vector<Key> EveryKey() {
    std::vector<Key> keys = {
        {"WINGS", true},           {"VIBRO", false},
        {"LUCKY_BONUS", true},     {"SELECTED_LEVEL", false},
        {"LEVEL_INDEX", true},     {"COINS", true},
        {"CURRENT_SKIN", false},   {"DAILY_COUNT", true},
        {"IS_SOUND", false},       {"LAST_DATE_7DAYS", false},
        {"playedTime", true},      {"LEVEL_NUM_", true},
        {"AcceptedConcent", true}, {"AUDIO_OFFSET_MS", true},
        {"MUSIC_VOLUME", true},    {"SFX_VOLUME", true},
    };
    const fs::path assets(SKYBEAT_TEST_ASSETS);
    const json catalogue = ReadJsonFile(assets / "Levels/LevelsCollection.json");
    for (const auto& track : catalogue["LevelDatasets"]) {
        const std::string guid = ReadJsonFile(assets / track.get<std::string>())["GUID"];
        keys.push_back({guid, true});
        keys.push_back({"R" + guid, true});
    }
    const json skins = ReadJsonFile(assets / "Skins/SkinCollection.json");
    for (const auto& skin : skins["SkinSettings"])
        keys.push_back({"SKIN_" + fs::path(skin.get<std::string>()).stem().string(), true});
    return keys;
}

TEST(HostilePreferences, EveryKeyHoldingAHostileValueStillStartsPlaysAndSaves) {
    struct Row {
        const char* name;
        json intValue;     // what an integer key holds
        json stringValue;  // what a string key holds
    };
    const std::string huge(64 * 1024, 'x');
    const Row rows[] = {
        {"wrong type", "7", 7},
        {"INT32_MAX", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
        {"INT32_MIN", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
        {"-1", -1, -1},
        {"empty string", "", ""},
        {"huge string", huge, huge},
    };
    const std::vector<Key> keys = EveryKey();
    const fs::path data = sb::test::ScratchRoot() / "hostile-prefs";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(data);
        fs::create_directories(data);
        json prefs = json::object();
        for (const Key& k : keys)
            prefs[k.name] = k.isInt ? row.intValue : row.stringValue;
        std::ofstream(data / "prefs.json") << prefs.dump();

        CommandLine options;
        options.headless = true;
        options.frames = 900;
        options.seedGiven = true;
        options.seed = 11;
        options.assetsDir = SKYBEAT_TEST_ASSETS;
        options.dataDir = data.string();
        {
            LogCapture quiet;
            EXPECT_EQ(RunProgram(options), 0);
            // Each replaced value is named in a line of its own, never copied whole into the log.
            for (const auto& line : quiet.Lines())
                EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 200);
        }

        json saved;
        ASSERT_NO_THROW(saved = ReadJsonFile(data / "prefs.json")) << "the saved file parses";
        ASSERT_TRUE(saved.is_object());
        for (const Key& k : keys)
            EXPECT_TRUE(saved.contains(k.name)) << k.name << " was lost";
        for (const auto& [key, value] : saved.items()) {
            EXPECT_TRUE(value.is_string() || value.is_number_integer()) << key;
            if (value.is_number_integer()) {
                EXPECT_GE(value.get<int64_t>(), std::numeric_limits<int32_t>::min()) << key;
                EXPECT_LE(value.get<int64_t>(), std::numeric_limits<int32_t>::max()) << key;
            }
        }
        for (const auto& e : fs::directory_iterator(data))
            EXPECT_EQ(e.path().filename().string().find(".damaged"), std::string::npos)
                << "the file was not taken for damaged: " << e.path().filename();
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace sb
