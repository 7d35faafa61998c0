// One bad entry in a list of a shipped asset, as a player's machine may have it: the reader leaves that
// entry out with one error line naming the file and the field, keeps the others, and the program
// still starts and plays on the damaged copy of the assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Program.h"
#include "economy/SkinCollection.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelsCollection.h"
#include "gameplay/StyleSettings.h"
#include "platform/core/Log.h"
#include "services/FxSettings.h"
#include "services/SoundSettings.h"
#include "support/TestScratch.h"
#include "ui/framework/DialogScreenSettings.h"
#include "ui/framework/ViewsStorage.h"

namespace sb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads `document` as the asset kind and counts the entries of the list under test that hold
// something (a list that keeps a dropped entry's place holds an empty value there); nullopt when the
// whole asset failed to read.
using EntryCounter = std::function<std::optional<size_t>(const json&, const AssetSource&)>;

template <class T, class Count>
EntryCounter Counter(Count count) {
    return [count](const json& document, const AssetSource& source) -> std::optional<size_t> {
        auto loaded = T::FromJson(document, source);
        if (!loaded) return std::nullopt;
        return count(loaded.Value());
    };
}

size_t NonEmpty(const std::vector<AssetRef>& refs) {
    size_t n = 0;
    for (const AssetRef& r : refs)
        n += r.Empty() ? 0 : 1;
    return n;
}

struct Case {
    const char* file;   // relative to the assets folder
    const char* entry;  // JSON pointer of the value to damage
    json bad;
    const char* field;  // the field path the error line names
    EntryCounter count;
};

const Case kCases[] = {
    {"Settings/SoundSettings.json", "/soundDatas/2/pitch", -1, "soundDatas[2].pitch",
     Counter<SoundSettings>([](const SoundSettings& s) { return s.soundDatas.size(); })},
    {"Settings/FxSettings.json", "/fxDatas/1/pooledByDefaultCount", "many", "fxDatas[1].pooledByDefaultCount",
     Counter<FxSettings>([](const FxSettings& s) {
         size_t n = 0;
         for (const FxData& d : s.fxDatas)
             n += d.prefab.Empty() ? 0 : 1;
         return n;
     })},
    {"Levels/LevelsCollection.json", "/LevelDatasets/3", 42, "LevelDatasets[3]",
     Counter<LevelsCollection>([](const LevelsCollection& c) { return NonEmpty(c.LevelDatasets); })},
    {"Skins/SkinCollection.json", "/SkinSettings/2", json::object(), "SkinSettings[2]",
     Counter<SkinCollection>([](const SkinCollection& c) { return NonEmpty(c.SkinSettings); })},
    {"Styles/Moss.json", "/SkyBoxes/1", nullptr, "SkyBoxes[1]",
     Counter<StyleSettings>([](const StyleSettings& s) { return NonEmpty(s.SkyBoxes); })},
    {"Styles/Moss.json", "/Particles/0", 7, "Particles[0]",
     Counter<StyleSettings>([](const StyleSettings& s) { return NonEmpty(s.Particles); })},
    {"Resources/Module.Ui/ViewsStorage.json", "/animatorScreens/0", 5, "animatorScreens[0]",
     Counter<ViewsStorage>([](const ViewsStorage& v) { return NonEmpty(v.animatorScreens); })},
    {"Resources/Module.Ui/DialogScreenSettings.json", "/dialogSettings/0/type", "Nope",
     "dialogSettings[0].type",
     Counter<DialogScreenSettings>([](const DialogScreenSettings& s) { return s.dialogSettings.size(); })},
    // The first track of the catalogue: the one the headless run plays.
    {"Levels/MossglassEvening.json", "/PlatformSettings/3/X", "left", "PlatformSettings[3].X",
     Counter<LevelDataset>([](const LevelDataset& d) { return d.PlatformSettings.size(); })},
    {"Levels/MossglassEvening.json", "/ScoreBalls/0", json::array({1, 2}), "ScoreBalls[0]",
     Counter<LevelDataset>([](const LevelDataset& d) { return d.ScoreBalls.size(); })},
};

json ReadShipped(const std::string& file) {
    std::ifstream in(fs::path(SKYBEAT_TEST_ASSETS) / file);
    return json::parse(in);
}

// A copy of the shipped assets folder (the asset database follows no link out of its folder).
fs::path AssetsCopy(const fs::path& root) {
    fs::remove_all(root);
    fs::create_directories(root.parent_path());
    fs::copy(SKYBEAT_TEST_ASSETS, root, fs::copy_options::recursive);
    return root;
}

TEST(DamagedAssetEntry, OneBadEntryIsLeftOutWithOneErrorLineAndTheGameStillPlays) {
    const fs::path scratch = sb::test::ScratchRoot() / "damaged-asset";
    const fs::path assets = AssetsCopy(scratch / "assets");
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.entry);
        const AssetSource source{c.file, fs::path(c.file).stem().string()};
        const json shipped = ReadShipped(c.file);
        const std::optional<size_t> before = c.count(shipped, source);
        ASSERT_TRUE(before.has_value()) << "the shipped asset reads";

        json damaged = shipped;
        damaged[json::json_pointer(c.entry)] = c.bad;
        std::optional<size_t> after;
        {
            LogCapture log;
            after = c.count(damaged, source);
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.file) + ": " + c.field + ": expected"))
                << (log.Lines().empty() ? std::string("no line") : log.Lines().front().text);
        }
        ASSERT_TRUE(after.has_value()) << "the rest of the asset is kept";
        EXPECT_EQ(*after, *before - 1);

        std::ofstream(assets / c.file) << damaged.dump(2);
        CommandLine options;
        options.headless = true;
        options.frames = 600;
        options.seedGiven = true;
        options.seed = 7;
        options.assetsDir = assets.string();
        options.dataDir = (scratch / "data").string();
        fs::remove_all(options.dataDir);
        {
            LogCapture quiet;  // the program's own lines
            EXPECT_EQ(RunProgram(options), 0);
        }
        fs::copy_file(fs::path(SKYBEAT_TEST_ASSETS) / c.file, assets / c.file,
                      fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace sb
