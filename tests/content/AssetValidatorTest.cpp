// Each class of bad content is reported with its file, field and what is wrong, one line per
// problem, and the valid fixture reports nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "ValidatorFixture.h"
#include "content/AssetValidator.h"

namespace sb {
namespace {

using nlohmann::json;
using testing::ValidatorFixture;

// Damages a small valid set of assets in one known way per case and checks what the validator says
// about it. ValidatorFixture writes the set into a folder of its own, the case edits, replaces or
// removes files there, and FindAssetProblems or ValidateAssets then reads the folder from disk.
// The table at the end feeds AssetValidatorFinds, which checks both the number of problems and the
// place of the expected one. Lines joins the problems for the failure text, each on an indented
// line of its own.
std::string Lines(const std::vector<AssetError>& problems) {
    std::string s;
    for (const AssetError& p : problems)
        s += "\n  " + p.Message();
    return s;
}

TEST(AssetValidator, TheFixtureIsClean) {
    ValidatorFixture fixture("clean");
    std::ostringstream out;
    EXPECT_EQ(ValidateAssets(fixture.Root().string(), out), 0) << out.str();
    EXPECT_EQ(out.str(), "");
}

TEST(AssetValidator, WritesOneLinePerProblemAndCountsThem) {
    ValidatorFixture fixture("lines");
    // Two unrelated faults in two files, so the returned count of 2 shows that the check goes on
    // after the first problem.
    fixture.Edit("Levels/B.json", [](json& j) { j["GUID"] = "guid-a"; });
    fixture.Edit("Skins/Red.json", [](json& j) { j["_isOpen"] = false; });
    std::ostringstream out;
    EXPECT_EQ(ValidateAssets(fixture.Root().string(), out), 2);
    // The whole text is compared, so the order of the report counts too: the track's problem comes
    // before the skin's.
    EXPECT_EQ(
        out.str(),
        "Levels/B.json: GUID: \"guid-a\" is already the GUID of Levels/A.json (the GUID keys the track's "
        "saved progress)\n"
        "Skins/Red.json: _isOpen: expected true: a fresh install wears the first skin of "
        "Skins/SkinCollection.json\n");
}

TEST(AssetValidator, AMissingFolderIsOneProblem) {
    std::ostringstream out;
    // The folder itself counts as one problem, so a mistyped path cannot pass as a clean result of
    // 0.
    EXPECT_EQ(ValidateAssets(std::string(SKYBEAT_TEST_TMP) + "/validator/no-such-folder", out), 1);
    EXPECT_NE(out.str().find("assets folder not found"), std::string::npos);
}

// One row of the table: how to damage the fixture and the problem this must cause. file and field
// have to match exactly, while what may be any part of the message, so wording around it can
// change freely. count covers the whole set of assets, so a row has to raise it when its damage is
// also reported elsewhere.
struct BadContent {
    const char* name;
    std::function<void(const ValidatorFixture&)> damage;
    const char* file;
    const char* field;
    const char* what;  // part of the message
    size_t count = 1;  // problems in all (one damage can break several things)
};

// Returns a reference into the track, so assigning through it edits the JSON that is being
// changed. An index past the end would not fail: the non-const operator[] of a JSON array fills
// the gap with nulls, so i has to name a platform the fixture has.
json& PlatformAt(json& track, int i) {
    return track["PlatformSettings"][i];
}

class AssetValidatorFinds : public ::testing::TestWithParam<BadContent> {};

// Checks the count and the expected problem separately: a right message with an unexpected second
// problem still fails, and so does the right number of problems in the wrong place.
TEST_P(AssetValidatorFinds, TheProblemWithFileAndField) {
    const BadContent& c = GetParam();
    // The row's name also names its fixture and, through the generator at the end of the table,
    // its test, so it must be unique and made of letters, digits and underscores.
    ValidatorFixture fixture(c.name);
    c.damage(fixture);
    std::vector<AssetError> problems = FindAssetProblems(fixture.Root());
    EXPECT_EQ(problems.size(), c.count) << Lines(problems);
    // The expected problem may stand anywhere in the list, so a row does not depend on the order
    // of the checks.
    bool found = false;
    for (const AssetError& p : problems)
        found |= p.file == c.file && p.field == c.field && p.what.find(c.what) != std::string::npos;
    EXPECT_TRUE(found) << "expected " << c.file << ": " << c.field << ": ..." << c.what << "... in"
                       << Lines(problems);
}

// Shorthand for the many rows that damage a track; the edit is moved into the fixture's Edit,
// which applies it to Levels/A.json.
void EditA(const ValidatorFixture& f, std::function<void(json&)> edit) {
    f.Edit("Levels/A.json", std::move(edit));
}

// Each row starts from its own valid fixture, so rows do not affect each other and may stand in
// any order. The indices in the field names count from 0 and refer to the file after the damage.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetValidatorFinds,
    ::testing::Values(
        // Tracks: order, reach, time.
        BadContent{"unsorted_z", [](auto& f) { EditA(f, [](json& j) { PlatformAt(j, 3)["Z"] = 10; }); },
                   "Levels/A.json", "PlatformSettings[3].Z", "greater than the previous platform's 16"},
        // An entry the game leaves out on its own is still a problem of the asset.
        BadContent{"platform_that_does_not_read",
                   [](auto& f) { EditA(f, [](json& j) { PlatformAt(j, 1)["X"] = "left"; }); },
                   "Levels/A.json", "PlatformSettings[1].X", "expected a finite number, found a string"},
        BadContent{"catalogue_entry_that_does_not_read",
                   [](auto& f) {
                       // Write replaces the whole catalogue, here with one good path and a number
                       // in second place. The problem is expected at index 1 of the catalogue, not
                       // in a track file.
                       f.Write("Levels/LevelsCollection.json", {{"LevelDatasets", {"Levels/A.json", 7}}});
                   },
                   "Levels/LevelsCollection.json", "LevelDatasets[1]", "expected a path"},
        BadContent{"unreachable_jump",
                   [](auto& f) {
                       // Both platforms stay inside the lane of -2 .. 2, so the jump between them
                       // is the one thing wrong. Their centres are 4 apart, yet the message asks
                       // for 3.1 of steering: the ball need not travel from centre to centre.
                       EditA(f, [](json& j) {
                           PlatformAt(j, 1)["X"] = -2;
                           PlatformAt(j, 2)["Z"] = 8.5;  // the ride starts a sixteenth of a second later...
                           // Without keys the sway adds nothing to the platform's position, so the
                           // distance to steer follows from the two X values alone.
                           PlatformAt(j, 2)["CurveMovement"]["keys"] = json::array();
                           PlatformAt(j, 2)["X"] = 2;  // ...at the other side of the lane
                       });
                   },
                   "Levels/A.json", "PlatformSettings[2].X", "needs 3.1 of steering in 0.06 s"},
        BadContent{"outside_the_lane",
                   [](auto& f) { EditA(f, [](json& j) { PlatformAt(j, 1)["X"] = 2.5; }); }, "Levels/A.json",
                   "PlatformSettings[1].X", "outside the steering lane -2 .. 2"},
        BadContent{"sway_outside_the_lane",
                   [](auto& f) {
                       // The sway is held to the same lane as X: its key at 2.4 lies beyond the
                       // edge at 2, although the platform's own X is left as it was.
                       EditA(f, [](json& j) { PlatformAt(j, 2)["CurveMovement"]["keys"][1]["value"] = 2.4; });
                   },
                   "Levels/A.json", "PlatformSettings[2].CurveMovement", "sways over 0 .. 2.4"},
        BadContent{"jump_inside_a_slide",
                   [](auto& f) { EditA(f, [](json& j) { PlatformAt(j, 5)["Z"] = 44.05; }); }, "Levels/A.json",
                   "PlatformSettings[5].Z", "leaves a jump of 0.05 from the end of the slide"},
        BadContent{"platform_before_the_barrier",
                   [](auto& f) { EditA(f, [](json& j) { PlatformAt(j, 3)["Z"] = 23; }); }, "Levels/A.json",
                   "PlatformSettings[3].Z", "not past the barrier at 24"},
        BadContent{"first_platform_ahead_of_the_ball",
                   [](auto& f) { EditA(f, [](json& j) { PlatformAt(j, 0)["Z"] = 2; }); }, "Levels/A.json",
                   "PlatformSettings[0].Z", "expected 0, found 2"},
        BadContent{"longer_than_the_scroll",
                   [](auto& f) {
                       // The far platform is a copy of platform 5, so setting its Z to 900 leaves
                       // the original alone, and appending it makes it entry 6. The row counts two
                       // problems because the scroll limit is not the one rule such a distance
                       // breaks.
                       EditA(f, [](json& j) {
                           json far = PlatformAt(j, 5);
                           far["Z"] = 900;
                           j["PlatformSettings"].push_back(far);
                       });
                   },
                   "Levels/A.json", "PlatformSettings[6].Z", "stops scrolling after 100 s", 2},
        BadContent{"platforms_after_the_music", [](auto& f) { f.WriteWav("Music/Tone.wav", 5.0); },
                   "Levels/A.json", "PlatformSettings[5].Z", "after its music ends at 5 s", 2},
        BadContent{"clip_does_not_decode", [](auto& f) { f.WriteText("Music/Tone.wav", "RIFF....WAVEjunk"); },
                   "Levels/A.json", "AudioClipRef", "Music/Tone.wav: cannot decode"},
        BadContent{"clip_missing", [](auto& f) { f.Remove("Music/Tone.wav"); }, "Levels/A.json",
                   "AudioClipRef", "Music/Tone.wav does not exist", 2},
        BadContent{"stray_sound_does_not_decode", [](auto& f) { f.WriteText("Sounds/Coin.ogg", "OggS"); },
                   "Sounds/Coin.ogg", "", "cannot decode"},
        BadContent{"track_not_json", [](auto& f) { f.WriteText("Levels/B.json", "{\"SongName\": "); },
                   "Levels/B.json", "", ""},
        // Catalogue.
        BadContent{"duplicate_guid",
                   [](auto& f) { f.Edit("Levels/B.json", [](json& j) { j["GUID"] = "guid-a"; }); },
                   "Levels/B.json", "GUID", "already the GUID of Levels/A.json"},
        BadContent{"missing_catalogue_entry",
                   [](auto& f) {
                       // The null stands between two good paths, so the expected index 1 shows
                       // that entries are numbered by their place in the file, with the empty one
                       // counted.
                       f.Write("Levels/LevelsCollection.json",
                               {{"LevelDatasets", {"Levels/A.json", nullptr, "Levels/B.json"}}});
                   },
                   "Levels/LevelsCollection.json", "LevelDatasets[1]", "missing entry"},
        BadContent{"track_listed_twice",
                   [](auto& f) {
                       // The repeat is reported at the later entry and points back to the first.
                       // Levels/B.json drops out of the list here, and the count of 1 shows that
                       // an unlisted track is no problem by itself.
                       f.Write("Levels/LevelsCollection.json",
                               {{"LevelDatasets", {"Levels/A.json", "Levels/A.json"}}});
                   },
                   "Levels/LevelsCollection.json", "LevelDatasets[1]", "already entry 0"},
        BadContent{"no_catalogue", [](auto& f) { f.Remove("Levels/LevelsCollection.json"); },
                   "Levels/LevelsCollection.json", "", "file not found"},
        // Templates.
        BadContent{"kind_without_template",
                   [](auto& f) {
                       // erase(2) takes out the third template by index. The template file stays
                       // valid on its own, so the problem is reported at the track's platform that
                       // needs the missing kind.
                       f.Edit("Resources/Level/PlatformTemplates.json",
                              [](json& j) { j["_prefabs"].erase(2); });
                   },
                   "Levels/A.json", "PlatformSettings[4].Type", "no template builds Slide platforms", 2},
        BadContent{"template_of_another_kind",
                   [](auto& f) {
                       // Entry 1 keeps its declared kind, Moved, while its prefab now builds Slide
                       // platforms; the mismatch is reported at the prefab, not at the kind.
                       f.Edit("Resources/Level/PlatformTemplates.json",
                              [](json& j) { j["_prefabs"][1]["Prefab"] = "Templates/Platform/Slide"; });
                   },
                   "Resources/Level/PlatformTemplates.json", "_prefabs[1].Prefab",
                   "builds Slide platforms, expected Moved"},
        BadContent{"kind_registered_twice",
                   [](auto& f) {
                       f.Edit("Resources/Level/PlatformTemplates.json", [](json& j) {
                           // Copied first and then appended, which makes it entry 3 after the
                           // three originals at 0 .. 2. The later entry gets the blame and the
                           // message names the first.
                           json again = j["_prefabs"][0];
                           j["_prefabs"].push_back(again);
                       });
                   },
                   "Resources/Level/PlatformTemplates.json", "_prefabs[3].PlatformType",
                   "already registered by entry 0"},
        // Styles and materials.
        BadContent{"missing_style",
                   [](auto& f) { EditA(f, [](json& j) { j["StyleSettings"] = "Styles/Nope.json"; }); },
                   "Levels/A.json", "StyleSettings", "Styles/Nope.json does not exist"},
        BadContent{"unknown_mesh",
                   [](auto& f) {
                       // The new value is a path in form but names no mesh the game generates, so
                       // the check has to go by the name and not just by the type of the value.
                       f.Edit("Styles/S.json", [](json& j) { j["EdgeMesh"] = "Meshes/Platform/Cube/Edge"; });
                   },
                   "Styles/S.json", "EdgeMesh", "expected a generated platform mesh"},
        BadContent{
            "sky_without_its_second_colour",
            [](auto& f) { f.Edit("Materials/Sky2.json", [](json& j) { j["Colors"].erase("_Color2"); }); },
            "Materials/Sky2.json", "Colors", "\"_Color2\""},
        BadContent{"sky_of_another_shader",
                   [](auto& f) { f.Edit("Materials/Sky1.json", [](json& j) { j["Shader"] = "Lit"; }); },
                   "Styles/S.json", "SkyBoxes[1]", "drawn with the Lit shader, expected SkyGradient"},
        BadContent{"unknown_texture",
                   [](auto& f) {
                       f.Edit("Materials/Platform.json",
                              [](json& j) { j["MainTexture"] = "Textures/Bricks"; });
                   },
                   "Materials/Platform.json", "MainTexture", "expected a generated texture"},
        BadContent{"cover_without_source",
                   [](auto& f) { EditA(f, [](json& j) { j["Sprite"] = "Sprites/Cover/Nope"; }); },
                   "Levels/A.json", "Sprite", "drawn from Styles/Nope.json, which does not exist"},
        // Skins.
        BadContent{"win_skin_paid_in_coins",
                   [](auto& f) { f.Edit("Skins/Blue.json", [](json& j) { j["_paymentMode"] = "Coins"; }); },
                   "Skins/Blue.json", "_paymentMode", "expected RWs"},
        BadContent{"first_skin_locked",
                   [](auto& f) { f.Edit("Skins/Red.json", [](json& j) { j["_isOpen"] = false; }); },
                   "Skins/Red.json", "_isOpen", "a fresh install wears the first skin"},
        BadContent{"skin_listed_twice",
                   [](auto& f) {
                       // Red stands at 0 and again at 2, with Blue between them, so the check has
                       // to look past neighbouring entries. The message identifies the skin by its
                       // name, not by its path.
                       f.Write("Skins/SkinCollection.json",
                               {{"SkinSettings", {"Skins/Red.json", "Skins/Blue.json", "Skins/Red.json"}}});
                   },
                   "Skins/SkinCollection.json", "SkinSettings[2]", "a skin named Red is already entry 0"},
        BadContent{"look_missing", [](auto& f) { f.Remove("Skins/Looks/Blue.json"); }, "Skins/Blue.json",
                   "SkinPrefab", "Skins/Looks/Blue.json does not exist", 3},
        BadContent{
            "bad_colour_in_a_look",
            [](auto& f) { f.Edit("Skins/Looks/Red.json", [](json& j) { j["PrimaryColor"] = "red"; }); },
            "Skins/Looks/Red.json", "PrimaryColor", "expected a colour \"#RRGGBB\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sb
