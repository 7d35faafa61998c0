// The asset formats of the game's records: each fixture reads into the expected record, every record
// survives write -> read unchanged, and each kind of bad input is refused (the whole record, or the one
// entry of a list of independent entries) with a message naming the file, the field and the expectation.
#include <functional>

#include <gtest/gtest.h>

#include "AssetTestData.h"
#include "economy/SkinCollection.h"
#include "economy/SkinSettings.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelsCollection.h"
#include "gameplay/StyleSettings.h"
#include "platform/core/Log.h"
#include "services/FxSettings.h"
#include "services/SoundSettings.h"
#include "toolkit/Keys.h"
#include "toolkit/SDKSettings.h"
#include "ui/framework/DialogScreenSettings.h"
#include "ui/framework/ViewsStorage.h"

namespace sb {
namespace {

using test::DataDir;
using test::ReadJson;

// Reads a fixture the way an asset is loaded, with the record's name taken from its path:
// "Skins/Red.json" gives "Red". A function that returns a value cannot use ASSERT, so a failure is
// recorded and a default record returned, and the caller's own checks go on from there.
template <class T>
T Load(const std::string& relPath) {
    auto r = T::FromJson(ReadJson(DataDir() / relPath),
                         AssetSource{relPath, std::string(AssetRef::NameOf(relPath))});
    EXPECT_TRUE(r.Ok()) << r.Error().Message();
    return r.Ok() ? std::move(r).Value() : T{};
}

// write -> text -> read gives back the same record.
template <class T>
void ExpectRoundTrip(const T& record, const std::string& file, const std::string& name) {
    std::string text = record.ToJson().dump(2);
    auto back = T::FromJson(nlohmann::json::parse(text), AssetSource{file, name});
    // ASSERT leaves this helper only, so a test that calls it several times still goes on to the
    // next record.
    ASSERT_TRUE(back.Ok()) << back.Error().Message() << "\n" << text;
    EXPECT_TRUE(back.Value() == record) << text;
}

TEST(RecordFormats, TrackFixtureReads) {
    auto d = Load<LevelDataset>("Tracks/Dawn.json");
    EXPECT_EQ(d.SongName, "Dawn Patrol");
    EXPECT_EQ(d.SongDifficulty, SongDifficulty::Normal);
    EXPECT_EQ(d.AudioClipRef.Path(), "Music/DawnPatrol.ogg");
    // The size is asserted because the lines below index into the list; a shorter one ends the
    // test here.
    ASSERT_EQ(d.PlatformSettings.size(), 3u);
    const PlatformSetting& moved = d.PlatformSettings[1];
    EXPECT_EQ(moved.Type, PlatformType::Moved);
    EXPECT_FLOAT_EQ(moved.Length, 6.5f);
    EXPECT_TRUE(moved.IsPuffed);
    EXPECT_EQ(moved.CurveMovement.Length(), 2);
    EXPECT_FLOAT_EQ(moved.CurveMovement.Evaluate(1.0f), 1.0f);
    // A platform without a curve reads as a curve with no keys, not as an error.
    EXPECT_EQ(d.PlatformSettings[0].CurveMovement.Length(), 0);
    ASSERT_EQ(d.ScoreBalls.size(), 2u);
    EXPECT_EQ(d.ScoreBalls[1], (Vector3{0.5f, 1.2f, 12}));
}

// Starts from a valid track and strips the fields that may be absent. What remains must still
// load, with an empty sprite, zero length and a curve without keys.
TEST(RecordFormats, OptionalTrackFieldsTakeTheirDefaults) {
    auto j = ReadJson(DataDir() / "Tracks/Dawn.json");
    j.erase("Sprite");
    // Taken by reference, so the erasures change the document itself. Erasing a key that a
    // platform does not have does nothing.
    for (auto& p : j["PlatformSettings"]) {
        p.erase("Length");
        p.erase("IsScored");
        p.erase("IsPuffed");
        p.erase("CurveMovement");
    }
    auto r = LevelDataset::FromJson(j, {"t.json", "t"});
    ASSERT_TRUE(r.Ok()) << r.Error().Message();
    EXPECT_TRUE(r->Sprite.Empty());
    EXPECT_EQ(r->PlatformSettings[1].Length, 0.0f);
    EXPECT_EQ(r->PlatformSettings[1].CurveMovement.Length(), 0);
}

// A gap in the catalogue stays as an empty reference, so the tracks after it keep their index:
// Dusk is still at position 2. Dropping the gap would renumber them.
TEST(RecordFormats, CatalogueKeepsMissingEntries) {
    auto c = Load<LevelsCollection>("Tracks/Catalogue.json");
    ASSERT_EQ(c.LevelDatasets.size(), 3u);
    EXPECT_TRUE(c.LevelDatasets[1].Empty());
    EXPECT_EQ(c.LevelDatasets[2].Path(), "Tracks/Dusk.json");
}

// The name and the label built from it come from the asset source that Load passes in, here "Red"
// from the path. Renaming the file therefore renames the skin.
TEST(RecordFormats, SkinIsNamedAfterItsAsset) {
    auto s = Load<SkinSettings>("Skins/Red.json");
    EXPECT_EQ(s.Name(), "Red");
    EXPECT_EQ(s.LABEL(), "SKIN_Red");
    EXPECT_EQ(s.PaymentMode(), PaymentMode::RWs);
    EXPECT_EQ(s.Cost(), 3);
    EXPECT_EQ(s.BoostPercent(), 10);
}

// The fixture sets only some of the fields. The checks mix values it gives with ones it leaves
// out, so that filling in defaults is seen not to overwrite what was read.
TEST(RecordFormats, ToolkitSettingsFillMissingFieldsWithDefaults) {
    auto s = Load<SDKSettings>("Resources/TarnGames/SdkKeySettings.json");
    EXPECT_TRUE(s.adsSettings().automaticInterOnComleteLevel);
    EXPECT_FALSE(s.adsSettings().isEnabled);
    EXPECT_EQ(s.adsSettings().minLevelToShowAd, 3);
    EXPECT_TRUE(s.adsSettings().useMinLevels);            // absent: default
    EXPECT_EQ(s.adsSettings().minPlaytimeToShowAd, 120);  // absent: default
    EXPECT_TRUE(s.adsSettings().DoNotSell);
    EXPECT_EQ(s.subscriptionSettings().showSubscriptionEvery, 0);  // 0 is "never", allowed
    EXPECT_EQ(s.userConcentSettings().privacyPolicyLink(), "https://example.com/privacy");

    // With an empty object every nested group is absent, and each must come out as if
    // default-constructed instead of being reported missing.
    auto empty = SDKSettings::FromJson(nlohmann::json::object(), {"s.json", "s"});
    ASSERT_TRUE(empty.Ok()) << empty.Error().Message();
    EXPECT_EQ(empty->adsSettings(), AdsSettings{});
    EXPECT_EQ(empty->rateUsSettings().shouldShowRateUsEveryNLevels, 6);
    EXPECT_TRUE(empty->textKeys().Empty());
}

// The type can be written as an enumerator's name or as its number, and both forms must end up as
// the same kind of value in the record.
TEST(RecordFormats, DialogTypesReadByNameOrNumber) {
    auto s = Load<DialogScreenSettings>("Resources/Module.Ui/DialogScreenSettings.json");
    ASSERT_EQ(s.dialogSettings.size(), 2u);
    EXPECT_EQ(s.dialogSettings[0].type, DialogScreenType::NoInternet);
    EXPECT_EQ(s.dialogSettings[1].type, DialogScreenType::VideoNotAvailable);
    EXPECT_EQ(s.Name(), "DialogScreenSettings");
}

TEST(RecordFormats, SoundsAreFiledUnderTheirOverrideOrClipName) {
    auto s = Load<SoundSettings>("Services/Sounds.json");
    ASSERT_EQ(s.soundDatas.size(), 2u);
    EXPECT_EQ(s.soundDatas[0].FiledName(), "UI");
    EXPECT_EQ(s.soundDatas[1].FiledName(), "Coin");
    // A sound with nothing but its clip. Volume and pitch must both become 1, since falling back
    // to 0 would mute the sound and give a pitch the reader itself refuses.
    auto j = nlohmann::json::parse(R"({"soundDatas": [{"clip": "Sounds/Buy.wav"}]})");
    auto d = SoundSettings::FromJson(j, {"s.json", "s"});
    ASSERT_TRUE(d.Ok()) << d.Error().Message();
    EXPECT_EQ(d->soundDatas[0].volume, 1.0f);
    EXPECT_EQ(d->soundDatas[0].pitch, 1.0f);
}

// Load already reports a fixture that fails to read. The file name passed on serves as a label in
// errors, but the name must match the one used when loading, because some records keep it as part
// of their value and would otherwise compare unequal.
TEST(RecordFormats, EveryFixtureRoundTrips) {
    ExpectRoundTrip(Load<LevelDataset>("Tracks/Dawn.json"), "Tracks/Dawn.json", "Dawn");
    ExpectRoundTrip(Load<LevelsCollection>("Tracks/Catalogue.json"), "Tracks/Catalogue.json", "Catalogue");
    ExpectRoundTrip(Load<StyleSettings>("Styles/Neon.json"), "Styles/Neon.json", "Neon");
    ExpectRoundTrip(Load<SkinSettings>("Skins/Red.json"), "Skins/Red.json", "Red");
    ExpectRoundTrip(Load<SkinCollection>("Skins/Catalogue.json"), "Skins/Catalogue.json", "Catalogue");
    ExpectRoundTrip(Load<ViewsStorage>("Resources/Module.Ui/ViewsStorage.json"), "v.json", "ViewsStorage");
    ExpectRoundTrip(Load<DialogScreenSettings>("Resources/Module.Ui/DialogScreenSettings.json"),
                    "Resources/Module.Ui/DialogScreenSettings.json", "DialogScreenSettings");
    ExpectRoundTrip(Load<SDKSettings>("Resources/TarnGames/SdkKeySettings.json"), "s.json", "SdkKeySettings");
    ExpectRoundTrip(Load<FxSettings>("Services/Fx.json"), "Services/Fx.json", "Fx");
    ExpectRoundTrip(Load<SoundSettings>("Services/Sounds.json"), "Services/Sounds.json", "Sounds");

    // The key store is parsed from text and takes no asset source, so it cannot go through Load
    // and ExpectRoundTrip and repeats the same steps by hand.
    auto keys = Keys::Parse(test::ReadText(DataDir() / "Keys/Decrypted.json"));
    ASSERT_TRUE(keys.Ok()) << keys.Error().Message();
    ASSERT_EQ(keys->keys.size(), 2u);
    EXPECT_EQ(keys->keys[1].keyName(), "GA_GameKey");
    auto back = Keys::Parse(keys->ToJson().dump());
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back.Value(), keys.Value());
}

// Builds a track in code to reach values the fixture may not hold: non-ASCII text, the largest
// 32-bit cost, floats without an exact decimal form and a length close to the largest float. It
// still has to obey the reader's rules, or the second read would refuse it.
TEST(RecordFormats, ConstructedTrackRoundTripsWithAwkwardFloats) {
    LevelDataset d;
    d.SongName = "Ünïcode ♪";
    d.AudioClipRef = AssetRef("Music/A.ogg");
    d.SongDifficulty = SongDifficulty::Hard;
    d.BPM = 133.33333f;
    d.SpeedScale = 3;
    d.StyleSettings = AssetRef("Styles/S.json");
    d.PaymentMode = PaymentMode::RWs;
    d.Cost = 2147483647;
    d.GUID = "g";
    PlatformSetting p;
    p.Type = PlatformType::Slide;
    p.X = 0.1f;
    p.Z = 1e-7f;
    p.Length = 3.4e38f;
    p.CurveMovement = AnimationCurve({{0, 0.1f, 0, 1.0f / 3.0f}, {0.7f, -0.3f, 2, 0}});
    // The list takes a copy, so p can be altered below and added as the second platform, which
    // keeps the first one's length and curve.
    d.PlatformSettings = {p};
    p.Type = PlatformType::Simple;
    // Z has to increase strictly from platform to platform. Here it goes from 1e-7 to 0.3; leaving
    // it unchanged would make the read back fail.
    p.Z = 0.3f;
    d.PlatformSettings.push_back(p);
    // Both balls have a z of 0.3. Unlike platforms, score balls may share a z, because the reader
    // asks for at least the previous one.
    d.ScoreBalls = {{0.1f, 0.2f, 0.3f}, {0, 0, 0.3f}};
    ExpectRoundTrip(d, "t.json", "t");
}

// ---- bad input ------------------------------------------------------------------------------------

using Reader = std::function<std::optional<AssetError>(const nlohmann::json&, const AssetSource&)>;

// Hides the record type behind one signature so that a table of cases can cover every format. An
// empty result means the record was accepted, possibly with entries left out, which the caller has
// to find out from the log.
template <class T>
Reader ReaderOf() {
    return [](const nlohmann::json& j, const AssetSource& s) -> std::optional<AssetError> {
        auto r = T::FromJson(j, s);
        if (r.Ok()) return std::nullopt;
        return r.Error();
    };
}

// One edit to a valid fixture and the complaint it must cause. The pointer and the field name the
// place in two notations: /PlatformSettings/2/Z in the document is PlatformSettings[2].Z in the
// error. They can differ in depth when the reader reports the enclosing value.
struct Mutation {
    const char* name;
    const char* fixture;
    const char* pointer;  // JSON pointer of the field changed
    const char* value;    // its new JSON text; nullptr removes it
    const char* field;    // expected error field
    const char* what;     // expected text in the error
};

// Picks the reader that belongs to a fixture. A path not listed gives an empty function, and
// calling that throws std::bad_function_call, so a case for a new fixture needs a line here as
// well.
Reader ReaderFor(const std::string& fixture) {
    if (fixture == "Tracks/Dawn.json") return ReaderOf<LevelDataset>();
    if (fixture == "Tracks/Catalogue.json") return ReaderOf<LevelsCollection>();
    if (fixture == "Styles/Neon.json") return ReaderOf<StyleSettings>();
    if (fixture == "Skins/Red.json") return ReaderOf<SkinSettings>();
    if (fixture == "Skins/Catalogue.json") return ReaderOf<SkinCollection>();
    if (fixture == "Services/Fx.json") return ReaderOf<FxSettings>();
    if (fixture == "Services/Sounds.json") return ReaderOf<SoundSettings>();
    if (fixture == "Resources/Module.Ui/ViewsStorage.json") return ReaderOf<ViewsStorage>();
    if (fixture == "Resources/Module.Ui/DialogScreenSettings.json") return ReaderOf<DialogScreenSettings>();
    if (fixture == "Resources/TarnGames/SdkKeySettings.json") return ReaderOf<SDKSettings>();
    return {};
}

class RecordBadInput : public testing::TestWithParam<Mutation> {};

// Breaks the fixture in one place, reads it and accepts either of two outcomes: the whole record
// is refused, or the faulty entry of a list is dropped with a logged error. The file, field and
// expectation are checked in both.
TEST_P(RecordBadInput, IsRefusedWithFileFieldAndExpectation) {
    const Mutation& m = GetParam();
    auto j = ReadJson(DataDir() / m.fixture);
    nlohmann::json::json_pointer ptr(m.pointer);
    if (m.value) {
        // Writing through the pointer creates a missing object key, which is how the misspelt
        // fields are added to an otherwise valid document.
        j[ptr] = nlohmann::json::parse(m.value);
    } else {
        // This must be a reference, or the erasure would affect a copy. A pointer such as
        // /SongName has the root as its parent.
        auto& parent = j[ptr.parent_pointer()];
        // An array entry is removed by index and an object field by key. For /fxDatas/3 the last
        // part is the text "3", which is converted first.
        if (parent.is_array())
            parent.erase(std::stoul(ptr.back()));
        else
            parent.erase(ptr.back());
    }
    // Has to be alive before the reader runs, because a dropped entry shows up in the log and not
    // in the returned error.
    LogCapture log;
    auto error = ReaderFor(m.fixture)(j, AssetSource{m.fixture, std::string(AssetRef::NameOf(m.fixture))});
    // No error alone does not mean the input passed unnoticed. Exactly one logged error must
    // account for it; with none, the bad value was simply accepted and the case fails.
    if (!error) {
        // Refused as one entry of a list: that entry is left out with one error line.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << "accepted";
        const std::string& line = log.Lines().back().text;
        // Searching backwards from position 0 matches at the start only, so the line must begin
        // with the fixture's path and the field.
        EXPECT_EQ(line.rfind(std::string(m.fixture) + ": " + m.field + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(m.what), std::string::npos) << line;
        EXPECT_NE(line.find("entry left out"), std::string::npos) << line;
        return;
    }
    EXPECT_EQ(error->file, m.fixture);
    EXPECT_EQ(error->field, m.field) << error->Message();
    EXPECT_NE(error->what.find(m.what), std::string::npos) << error->Message();
}

// Several rows depend on values in the fixtures. In track_unsorted_platforms the third platform
// gets Z 5 while the one before it is at 8, and track_equal_z repeats the first platform's 4
// because equal positions are refused too. In track_balls_unsorted the pointer changes one
// coordinate but the error names the whole ball. Editing a fixture can therefore break these rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordBadInput,
    testing::Values(
        // track
        Mutation{"track_missing_name", "Tracks/Dawn.json", "/SongName", nullptr, "SongName", "missing"},
        Mutation{"track_bpm_zero", "Tracks/Dawn.json", "/BPM", "0", "BPM",
                 "expected a number greater than 0"},
        Mutation{"track_bpm_text", "Tracks/Dawn.json", "/BPM", R"("fast")", "BPM", "found a string"},
        Mutation{"track_speed_scale_zero", "Tracks/Dawn.json", "/SpeedScale", "0", "SpeedScale",
                 "expected an integer of at least 1"},
        Mutation{"track_cost_negative", "Tracks/Dawn.json", "/Cost", "-5", "Cost", "found -5"},
        Mutation{"track_cost_beyond_32_bits", "Tracks/Dawn.json", "/Cost", "4294967296", "Cost",
                 "found 4294967296"},
        Mutation{"track_unknown_difficulty", "Tracks/Dawn.json", "/SongDifficulty", R"("Insane")",
                 "SongDifficulty", "expected one of Easy (0), Normal (1), Hard (2)"},
        Mutation{"track_unknown_payment_value", "Tracks/Dawn.json", "/PaymentMode", "2", "PaymentMode",
                 "found 2"},
        Mutation{"track_no_platforms", "Tracks/Dawn.json", "/PlatformSettings", "[]", "PlatformSettings",
                 "expected at least 1 entry, found 0"},
        Mutation{"track_unsorted_platforms", "Tracks/Dawn.json", "/PlatformSettings/2/Z", "5",
                 "PlatformSettings[2].Z", "expected a Z greater than the previous platform's 8"},
        Mutation{"track_equal_z", "Tracks/Dawn.json", "/PlatformSettings/1/Z", "4", "PlatformSettings[1].Z",
                 "found 4"},
        Mutation{"track_negative_length", "Tracks/Dawn.json", "/PlatformSettings/1/Length", "-1",
                 "PlatformSettings[1].Length", "expected a number of at least 0, found -1"},
        Mutation{"track_platform_z_missing", "Tracks/Dawn.json", "/PlatformSettings/0/Z", nullptr,
                 "PlatformSettings[0].Z", "missing, expected a finite number"},
        Mutation{"track_platform_null", "Tracks/Dawn.json", "/PlatformSettings/1", "null",
                 "PlatformSettings[1]", "expected an object, found null"},
        Mutation{"track_finish_listed", "Tracks/Dawn.json", "/PlatformSettings/2/Type", R"("Finish")",
                 "PlatformSettings[2].Type", "expected Simple, Moved or Slide"},
        Mutation{"track_unknown_platform_type", "Tracks/Dawn.json", "/PlatformSettings/0/Type", "9",
                 "PlatformSettings[0].Type", "found 9"},
        Mutation{"track_curve_unsorted", "Tracks/Dawn.json", "/PlatformSettings/1/CurveMovement/keys/1/time",
                 "-1", "PlatformSettings[1].CurveMovement.keys[1].time", "increasing time order"},
        Mutation{"track_curve_not_object", "Tracks/Dawn.json", "/PlatformSettings/1/CurveMovement", "[1]",
                 "PlatformSettings[1].CurveMovement", "expected an object"},
        Mutation{"track_ball_short", "Tracks/Dawn.json", "/ScoreBalls/0", "[0, 1]", "ScoreBalls[0]",
                 "expected an array of 3 numbers [x, y, z], found 2 entries"},
        Mutation{"track_balls_unsorted", "Tracks/Dawn.json", "/ScoreBalls/1/2", "1", "ScoreBalls[1]",
                 "expected a z of at least the previous score ball's 6"},
        Mutation{"track_empty_guid", "Tracks/Dawn.json", "/GUID", R"("")", "GUID",
                 "expected a non-empty identifier"},
        Mutation{"track_style_escapes", "Tracks/Dawn.json", "/StyleSettings", R"("../x.json")",
                 "StyleSettings", "inside the assets folder"},
        Mutation{"track_misspelt_field", "Tracks/Dawn.json", "/BMP", "120", "BMP", "unknown field"},
        // catalogues
        Mutation{"catalogue_entry_number", "Tracks/Catalogue.json", "/LevelDatasets/1", "7",
                 "LevelDatasets[1]", "found a number"},
        Mutation{"skins_empty", "Skins/Catalogue.json", "/SkinSettings", "[]", "SkinSettings",
                 "at least 1 entry"},
        Mutation{"skins_null_entry", "Skins/Catalogue.json", "/SkinSettings/0", "null", "SkinSettings[0]",
                 "found null"},
        // style
        Mutation{"style_three_skies", "Styles/Neon.json", "/SkyBoxes", R"(["a", "b", "c"])", "SkyBoxes",
                 "expected at least 4 entries, found 3"},
        Mutation{"style_no_horizons", "Styles/Neon.json", "/Horizons", "[]", "Horizons", "at least 1 entry"},
        Mutation{"style_offset_text", "Styles/Neon.json", "/OffsetMaterial", R"("0.25")", "OffsetMaterial",
                 "expected an array of 2 numbers"},
        Mutation{"style_missing_mesh", "Styles/Neon.json", "/EdgeMesh", nullptr, "EdgeMesh", "missing"},
        // skin
        Mutation{"skin_unknown_place", "Skins/Red.json", "/_placeClaim", R"("Chest")", "_placeClaim",
                 "Shop (0), WinProgress (1), Daily (2)"},
        Mutation{"skin_negative_cost", "Skins/Red.json", "/_cost", "-1", "_cost", "found -1"},
        Mutation{"skin_open_as_number", "Skins/Red.json", "/_isOpen", "1", "_isOpen",
                 "expected true or false"},
        Mutation{"skin_negative_counter", "Skins/Red.json", "/_rwCounter", "-3", "_rwCounter", "found -3"},
        // services
        Mutation{"fx_missing_kind", "Services/Fx.json", "/fxDatas/3", nullptr, "fxDatas",
                 "expected at least 4 entries, found 3"},
        Mutation{"fx_huge_pool", "Services/Fx.json", "/fxDatas/1/pooledByDefaultCount", "1000000",
                 "fxDatas[1].pooledByDefaultCount", "expected an integer from 0 to 1024"},
        Mutation{"sound_zero_pitch", "Services/Sounds.json", "/soundDatas/1/pitch", "0",
                 "soundDatas[1].pitch", "greater than 0"},
        Mutation{"sound_negative_volume", "Services/Sounds.json", "/soundDatas/0/volume", "-0.5",
                 "soundDatas[0].volume", "at least 0"},
        Mutation{"sound_missing_clip", "Services/Sounds.json", "/soundDatas/0/clip", nullptr,
                 "soundDatas[0].clip", "missing"},
        // UI module
        Mutation{"views_not_array", "Resources/Module.Ui/ViewsStorage.json", "/animatorScreens",
                 R"("Screens")", "animatorScreens", "expected an array, found a string"},
        Mutation{"dialog_unknown_type", "Resources/Module.Ui/DialogScreenSettings.json",
                 "/dialogSettings/0/type", R"("Crash")", "dialogSettings[0].type", "NotEnoughCurrency (1)"},
        Mutation{"dialog_missing_body", "Resources/Module.Ui/DialogScreenSettings.json",
                 "/dialogSettings/1/bodyText", nullptr, "dialogSettings[1].bodyText",
                 "missing, expected a string"},
        // toolkit
        Mutation{"sdk_negative_cooldown", "Resources/TarnGames/SdkKeySettings.json",
                 "/_adsSettings/interstitialCD_aInter", "-30", "_adsSettings.interstitialCD_aInter",
                 "found -30"},
        Mutation{"sdk_flag_as_text", "Resources/TarnGames/SdkKeySettings.json", "/_adsSettings/isEnabled",
                 R"("false")", "_adsSettings.isEnabled", "expected true or false, found a string"},
        Mutation{"sdk_record_not_object", "Resources/TarnGames/SdkKeySettings.json", "/_rateUsSettings", "6",
                 "_rateUsSettings", "expected an object, found a number"},
        Mutation{"sdk_misspelt_setting", "Resources/TarnGames/SdkKeySettings.json", "/_adsSettings/isEnable",
                 "true", "_adsSettings.isEnable", "unknown field"}),
    [](const testing::TestParamInfo<Mutation>& info) { return std::string(info.param.name); });

// The document itself is the valid fixture; only the name in the asset source is empty. As a skin
// takes its name from there, reading must fail instead of producing a nameless skin.
TEST(RecordFormats, SkinWithoutAssetNameIsRefused) {
    auto r = SkinSettings::FromJson(ReadJson(DataDir() / "Skins/Red.json"), {"x", ""});
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.Error().what.find("named after its asset"), std::string::npos);
}

// Errors in the key store may end up in logs, so they must say where the trouble is without
// repeating a key's value. The marker text s3cr3t stands in each document and is searched for in
// the message.
TEST(RecordFormats, KeyStoreErrorsNeverQuoteSecrets) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The cases are a repeated key name, a key of the wrong type, an unknown field, a list broken
    // by a stray character and text that is not JSON at all. The last two fail before any field is
    // known, so their field path is empty.
    for (auto c :
         {Case{R"({"keys": [{"_keyName": "A", "_key": "s3cr3t"}, {"_keyName": "A", "_key": "s3cr3t"}]})",
               "keys[1]._keyName"},
          Case{R"({"keys": [{"_keyName": "A", "_key": 5}]})", "keys[0]._key"},
          Case{R"({"keys": [{"_keyName": "A", "_key": "s3cr3t", "s3cr3t": 1}]})", "keys[0].s3cr3t"},
          Case{R"({"keys": [{"_keyName": "A", "_key": "s3cr3t"} x)", ""}, Case{R"(s3cr3t)", ""}}) {
        auto r = Keys::Parse(c.text);
        ASSERT_FALSE(r.Ok()) << c.text;
        // The path gives the position in the list. For the repeated name it points at the second
        // entry, keys[1], since the first was valid when it was read.
        EXPECT_EQ(r.Error().field, c.field);
        // The third case names an unknown field, which is the field's name, not a key value.
        if (std::string(c.field) != "keys[0].s3cr3t") {
            EXPECT_EQ(r.Error().Message().find("s3cr3t"), std::string::npos) << r.Error().Message();
        }
    }
}

}  // namespace
}  // namespace sb
