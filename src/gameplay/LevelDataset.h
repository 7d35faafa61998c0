// One track, as stored in its track asset: title, music and cover (by reference), difficulty label,
// tempo and speed scale, style (by reference), price, the designed platforms in ascending Z, the score
// ball positions and the GUID that keys its saved progress. Geometry: the track scrolls at
// BPM / 60 * SpeedScale units per second, so a track-local z is reached z / speed seconds into the music.
// The operations on top of the data: the saved record and open state (keys of the preferences store
// derived from the GUID), and the music, loaded on demand for play or for a preview.
//
// Track assets are loaded once and shared read-only (shared_ptr<const LevelDataset>), so the runtime
// state (the music kept for play, the last record read) lives in a LevelRuntime block the asset owns:
// the operations that fill it are const. The preferences store and the asset database are passed in,
// because an asset belongs to no world. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/PaymentMode.h"
#include "gameplay/LevelRuntime.h"
#include "gameplay/PlatformSetting.h"
#include "gameplay/SongDifficulty.h"
#include "platform/assets/AssetLoadHandle.h"
#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/CompletionGuard.h"
#include "platform/assets/LoadResult.h"
#include "platform/core/Math.h"

namespace sb {

class AssetDatabase;
class AudioClip;
class PreferencesStore;

class LevelDataset {
public:
    std::string SongName;
    AssetRef AudioClipRef;  // the music
    sb::SongDifficulty SongDifficulty = sb::SongDifficulty::Easy;
    AssetRef Sprite;         // cover picture; may be none
    float BPM = 120.0f;      // beats per minute, above 0
    int32_t SpeedScale = 4;  // track units per beat, 1 or more
    AssetRef StyleSettings;  // the track's style asset
    sb::PaymentMode PaymentMode = sb::PaymentMode::Coins;
    int32_t Cost = 0;                               // coins, or rewarded adverts to watch; 0 or more
    std::vector<PlatformSetting> PlatformSettings;  // at least one, Z strictly increasing
    std::vector<Vector3> ScoreBalls;                // track-local positions, z not decreasing
    std::string GUID;                               // unique, non-empty: the track's preferences key

    static LoadResult<LevelDataset> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    // ---- runtime state ----
    // The music loaded by LoadPersistentAudio; empty until that load succeeds.
    const std::shared_ptr<AudioClip>& PersistentAudio() const { return runtime_.Get().persistentAudio; }
    // Best score and its stars (0..3), as of the last LoadScore (0 and 0 before).
    int32_t ScoreRecord() const { return runtime_.Get().scoreRecord; }
    int32_t ScoreRecordInStars() const { return runtime_.Get().scoreRecordInStars; }

    // ---- progress ----
    // True when this is the levels system's current track (same GUID) or one of the player's own
    // tracks (open from the start), or the integer under GUID is above 0.
    bool IsUnlocked(const PreferencesStore& prefs) const;
    // Reads the record under "R" + GUID and rates it against this track's platform count.
    void LoadScore(const PreferencesStore& prefs) const;
    // After a won run with `scoreAmount` points: when it beats the record (strictly), stores it under
    // "R" + GUID, opens the track (1 under GUID), saves the store and returns true; otherwise writes
    // nothing and returns false. The record fields keep the values read before the comparison.
    bool TrySaveNewScore(PreferencesStore& prefs, int32_t scoreAmount) const;
    // Opens the track: 1 under GUID, then saves the store.
    void Unlock(PreferencesStore& prefs) const;

    // ---- music ----
    // Starts loading AudioClipRef. On completion (the file's header read) the clip is kept as
    // PersistentAudio and its sample data is asked for: it decodes in the background and the music
    // source's first Play waits for it, so the loading sequence does not (a failed load leaves
    // PersistentAudio as it was). Then `onDone` runs when `guard` still wants it (also after a
    // failure: the caller waits for the load to end, not to succeed).
    AssetLoadHandle LoadPersistentAudio(AssetDatabase& assets,
                                        CompletionGuard guard = CompletionGuard::Always(),
                                        std::function<void()> onDone = {}) const;
    // Starts loading AudioClipRef for a preview: the clip (nullptr when the load failed) goes to
    // `callback`, if any, and is not kept on the asset.
    AssetLoadHandle GetAudioClip(AssetDatabase& assets, CompletionGuard guard,
                                 std::function<void(std::shared_ptr<AudioClip>)> callback) const;
    // Unloads PersistentAudio's sample data, if there is a PersistentAudio (the clip stays known).
    void Release() const;

    // The GUID.
    const std::string& ToString() const { return GUID; }

    bool operator==(const LevelDataset&) const = default;

private:
    LevelRuntimeSlot runtime_;
};

}  // namespace sb
