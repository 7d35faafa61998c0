/*
 * Converts a track's design between JSON and memory and handles its progress and music. FromJson
 * returns either a checked dataset or the reader's error, and ToJson writes the same keys back. In
 * the preferences GUID itself is the key of the unlocked mark, and the record has a key derived
 * from it. The record and the loaded clip live in a runtime block that const methods can change,
 * so code holding a const dataset can still load scores and music.
 */
#include "gameplay/LevelDataset.h"

#include <charconv>
#include <optional>

#include "gameplay/RecordRating.h"
#include "levels/LevelsSystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"
#include "platform/audio/AudioClip.h"
#include "platform/prefs/PreferencesStore.h"

namespace sb {
namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same float,
// whatever the locale, so 0.1f prints as 0.1. The buffer is longer than any float needs in this
// form.
std::string Num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

LoadResult<LevelDataset> LevelDataset::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    LevelDataset d;
    if (root.ExpectObject({"SongName", "AudioClipRef", "SongDifficulty", "Sprite", "BPM", "SpeedScale",
                           "StyleSettings", "PaymentMode", "Cost", "PlatformSettings", "ScoreBalls",
                           "GUID"})) {
        d.SongName = root["SongName"].String();
        d.AudioClipRef = root["AudioClipRef"].Ref();
        d.SongDifficulty = root["SongDifficulty"].Enum(SongDifficultyNames());
        d.Sprite = root["Sprite"].RefOrNone();
        // BPM and SpeedScale must be above 0 because LevelConfig multiplies them into the scroll
        // speed, and music time is distance divided by that speed.
        d.BPM = root["BPM"].Float({.min = 0.0f, .minExclusive = true});
        d.SpeedScale = root["SpeedScale"].Int({.min = 1});
        d.StyleSettings = root["StyleSettings"].Ref();
        d.PaymentMode = root["PaymentMode"].Enum(PaymentModeNames());
        d.Cost = root["Cost"].Int({.min = 0});

        // A platform or score ball that does not read is left out on its own (the ball jumps the
        // longer gap to the next one); the order rules then apply to what is kept.
        JsonNode platforms = root["PlatformSettings"];
        // KeepPlace leaves an empty slot for a dropped entry, so index i still points at the same
        // JSON element when an error is reported below.
        auto readPlatforms = platforms.Entries(
            [](JsonNode n) {
                std::optional<PlatformSetting> p = PlatformSetting::Read(n);
                return n.Reader().Failed() ? std::nullopt : p;
            },
            {.minCount = 1}, DroppedEntry::KeepPlace);
        // A jump lasts the music time between two platforms' Z, so equal or falling Z cannot be played.
        for (size_t i = 0; i < readPlatforms.size() && !reader.Failed(); ++i) {
            if (!readPlatforms[i]) continue;
            float z = readPlatforms[i]->Z;
            // The comparison is with the last platform kept, so 0, unreadable, 8 passes while 0,
            // 8, 8 fails. Writing it as a negated test makes a NaN fail too.
            if (!d.PlatformSettings.empty() && !(z > d.PlatformSettings.back().Z))
                platforms.At(i)["Z"].Fail("expected a Z greater than the previous platform's " +
                                          Num(d.PlatformSettings.back().Z) +
                                          " (platforms in track order), found " + Num(z));
            d.PlatformSettings.push_back(std::move(*readPlatforms[i]));
        }
        // Catches a list that has entries of which none could be read; otherwise the track would
        // load with no platforms at all.
        if (!readPlatforms.empty() && d.PlatformSettings.empty() && !reader.Failed())
            platforms.Fail("expected at least 1 platform that reads, found none");

        JsonNode balls = root["ScoreBalls"];
        auto readBalls = balls.Entries(
            [](JsonNode n) {
                std::optional<Vector3> b = n.Vec3();
                return n.Reader().Failed() ? std::nullopt : b;
            },
            {}, DroppedEntry::KeepPlace);
        for (size_t i = 0; i < readBalls.size() && !reader.Failed(); ++i) {
            if (!readBalls[i]) continue;
            float z = readBalls[i]->z;
            // Equal z is accepted here, unlike for platforms, so balls may stand side by side. The
            // order matters because LevelConfig looks only at the next ball in the list.
            if (!d.ScoreBalls.empty() && !(z >= d.ScoreBalls.back().z))
                balls.At(i).Fail("expected a z of at least the previous score ball's " +
                                 Num(d.ScoreBalls.back().z) + " (score balls in track order), found " +
                                 Num(z));
            d.ScoreBalls.push_back(*readBalls[i]);
        }

        JsonNode guid = root["GUID"];
        d.GUID = guid.String();
        // GUID is a preference key, so tracks with an empty one would share their unlocked mark
        // and record.
        if (guid.Exists() && !reader.Failed()) guid.Check(!d.GUID.empty(), "expected a non-empty identifier");
    }
    // A failed read discards the partly filled dataset, so callers never get half a track.
    if (reader.Failed()) return reader.Error();
    return d;
}

nlohmann::json LevelDataset::ToJson() const {
    nlohmann::json platforms = nlohmann::json::array();
    for (const auto& p : PlatformSettings)
        platforms.push_back(p.ToJson());
    nlohmann::json balls = nlohmann::json::array();
    for (const auto& b : ScoreBalls)
        balls.push_back(Vec3ToJson(b));
    // Keep these keys in step with the ones FromJson reads, or a written track will not read back.
    return {{"SongName", SongName},
            {"AudioClipRef", RefToJson(AudioClipRef)},
            {"SongDifficulty", EnumToJson(SongDifficultyNames(), SongDifficulty)},
            {"Sprite", RefToJson(Sprite)},
            {"BPM", FloatToJson(BPM)},
            {"SpeedScale", SpeedScale},
            {"StyleSettings", RefToJson(StyleSettings)},
            {"PaymentMode", EnumToJson(PaymentModeNames(), PaymentMode)},
            {"Cost", Cost},
            {"PlatformSettings", platforms},
            {"ScoreBalls", balls},
            {"GUID", GUID}};
}

// ---- progress ----------------------------------------------------------------------------------

bool LevelDataset::IsUnlocked(const PreferencesStore& prefs) const {
    // The current track, matched by GUID and not by address, and any track IsPlayerTrack accepts
    // count as unlocked whatever is stored. For the others the value under GUID must be above 0,
    // and a missing one reads as 0.
    if (const LevelsSystem* levels = LevelsSystem::Instance()) {
        if (const LevelDataset* current = levels->CurrentLevelDataset().get();
            current && current->GUID == GUID)
            return true;
        if (levels->IsPlayerTrack(GUID)) return true;
    }
    return prefs.GetInt(GUID, 0) > 0;
}

void LevelDataset::LoadScore(const PreferencesStore& prefs) const {
    LevelRuntime& rt = runtime_.Get();
    rt.scoreRecord =
        GetRecordScore(prefs, static_cast<int64_t>(PlatformSettings.size()), GUID, rt.scoreRecordInStars);
}

// Loads the record first, so the score is compared with the stored value and not with an older one
// in memory. An equal score is not a new record: with 40 stored, 40 returns false and 41 is saved.
// A new record also marks the track unlocked.
bool LevelDataset::TrySaveNewScore(PreferencesStore& prefs, int32_t scoreAmount) const {
    LoadScore(prefs);
    if (ScoreRecord() >= scoreAmount) return false;
    prefs.SetInt(RecordKey(GUID), scoreAmount);
    prefs.SetInt(GUID, 1);
    prefs.Save();
    return true;
}

void LevelDataset::Unlock(PreferencesStore& prefs) const {
    prefs.SetInt(GUID, 1);
    prefs.Save();
}

// ---- music -------------------------------------------------------------------------------------

AssetLoadHandle LevelDataset::LoadPersistentAudio(AssetDatabase& assets, CompletionGuard guard,
                                                  std::function<void()> onDone) const {
    // The runtime block is held weakly: the asset may be unloaded and freed before the clip arrives.
    // The clip is stored whatever the caller's guard says, so the callback carries its own test.
    // The callback runs inside the database's pump, so the database is alive when it asks for the
    // samples.
    return assets.LoadClipAsync(
        AudioClipRef, CompletionGuard::Always(),
        [&assets, runtime = runtime_.Weak(), guard = std::move(guard),
         onDone = std::move(onDone)](std::shared_ptr<AudioClip> clip) {
            // The lock fails once the dataset's runtime block is gone, and the clip is then not
            // stored. The caller's onDone can still run below, so its call does not prove that a
            // clip is there.
            if (auto rt = runtime.lock(); rt && clip) {
                // This must come before the move on the next line, which leaves clip empty.
                assets.LoadSampleDataInBackground(clip);
                rt->persistentAudio = std::move(clip);
            }
            if (onDone && guard.Wanted()) onDone();
        },
        AssetDatabase::ClipData::Header);
}

// Passes the clip to the caller without storing it, so PersistentAudio stays as it was. The guard
// goes to the loader itself here, since there is nothing to keep when the caller has lost
// interest.
AssetLoadHandle LevelDataset::GetAudioClip(AssetDatabase& assets, CompletionGuard guard,
                                           std::function<void(std::shared_ptr<AudioClip>)> callback) const {
    return assets.LoadClipAsync(AudioClipRef, std::move(guard),
                                [callback = std::move(callback)](std::shared_ptr<AudioClip> clip) {
                                    if (callback) callback(std::move(clip));
                                });
}

// Only the sample data is unloaded; the runtime block keeps its clip object.
void LevelDataset::Release() const {
    if (const auto& clip = PersistentAudio()) clip->UnloadSampleData();
}

}  // namespace sb
