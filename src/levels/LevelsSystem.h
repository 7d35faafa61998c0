// Which track is played when the game (re)starts, and the loading of the level scene behind a progress
// bar. Lives in the loader scene (build index 0), is kept across scene loads, and is replaced by a
// fresh instance each time the loader scene comes back (scene singleton: the newest wins), so every
// run's track is chosen anew from the preferences store alone.
//
// Start-up, when created: register as the instance; vertical sync off, 60 frames per second; kill
// every tween; start the asset system and, once it has started, Init: read the catalogue into the map
// of tracks, choose the current track (LoadCurrent), report progress 0.6, load the track's music, and
// 0.6 to 0.8 s after the request start the held-back load of the level scene (build index 1), report
// its progress (0.6 .. 1), 0.98 once it is ready, and release its activation 0.4 s later.
//
// The choice (LoadCurrent): the player's selection ("SELECTED_LEVEL") when it names a track of the
// catalogue; else the first track not yet opened (its GUID key 0 or absent), counting the opened ones
// into LevelIndex; else, once every track is open, the catalogue entry at the loop counter
// ("LEVEL_INDEX", default the catalogue's length) modulo the catalogue's length.
//
// The player's own tracks (SetPlayerCollection) are free and open from the start: they are never the
// first closed track nor counted into LevelIndex (the progress through the shipped tracks), they are
// picked from the tracks screen like any open track, and once the shipped tracks are open the loop
// plays them after those.
//
// Failures stop start-up where they happen, leave the loading screen up and write nothing; each is
// logged as an error with exactly its message and kept in Failure(): "LEVELS LIST EMPTY!" (no usable
// catalogue entry), "LEVELS LIST IS NULLS!" (every entry of the map names a track that does not
// exist), "LEVEL NOT EXIST!" (loop mode picked a missing entry). A catalogue entry whose track file
// does not load is such a track that does not exist: it keeps its slot (missing in LevelDatasets) and
// counts as a dead entry of the map. A GUID listed twice, or an asset system that does not start,
// stops start-up too, with a message naming the cause.
//
// Stored values are player-editable: a negative loop counter is replaced by the default, and the
// counter's advance never overflows (at the 32-bit ceiling it is brought back to the same catalogue
// position in the first loop); each such change is logged. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/Singleton.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelsCollection.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"

namespace sb {

class AssetDatabase;
class PreferencesStore;
class SceneLoad;

using LevelDatasetPtr = std::shared_ptr<const LevelDataset>;

class LevelsSystem final : public Singleton<LevelsSystem> {
public:
    static constexpr std::string_view kSelectedLevelKey = "SELECTED_LEVEL";
    static constexpr std::string_view kLevelIndexKey = "LEVEL_INDEX";
    static constexpr std::string_view kLevelsListEmpty = "LEVELS LIST EMPTY!";
    static constexpr std::string_view kLevelsListIsNulls = "LEVELS LIST IS NULLS!";
    static constexpr std::string_view kLevelNotExist = "LEVEL NOT EXIST!";
    static constexpr int kLevelSceneIndex = 1;
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kTrackChosenProgress = 0.6f;
    static constexpr float kSceneReadyProgress = 0.98f;
    static constexpr float kActivationDelay = 0.4f;

    // Loading progress 0..1 for the loading screen.
    Event<float> OnProgress;

    // ---- scene configuration (before the system wakes) ----
    // The catalogue: track references in play order (an empty reference is a missing entry).
    void SetLevelsCollection(std::shared_ptr<const LevelsCollection> collection) {
        _levelsCollection = std::move(collection);
    }
    // The player's own tracks (PlayerCatalogue), played after the shipped catalogue. Their entries are
    // the player's: one that does not load, or whose GUID is already taken, is left out on its own
    // (one error line) instead of stopping start-up.
    void SetPlayerCollection(std::shared_ptr<const LevelsCollection> collection) {
        _playerCollection = std::move(collection);
    }
    // The asset system the catalogue's tracks and their music are loaded from.
    void SetAssets(std::shared_ptr<AssetDatabase> assets) { assets_ = std::move(assets); }

    // ---- reading ----
    // The catalogue in play order, one slot per catalogue entry (nullptr: missing or not loadable).
    // Filled by Init.
    const std::vector<LevelDatasetPtr>& LevelDatasets() const { return _levelDatasets; }
    // The track of this run; nullptr until LoadCurrent has chosen one.
    const LevelDatasetPtr& CurrentLevelDataset() const { return _currentLevelDataset; }
    // Progress mode: the number of opened tracks; loop mode: the loop counter.
    int32_t LevelIndex() const { return _levelIndex; }
    // LevelIndex divided by the catalogue's length (0 for an empty catalogue).
    int32_t Loop() const;
    // The first track not yet opened, as of the last UpdateClosedRef (nullptr when none).
    const LevelDatasetPtr& NextClosedLevel() const { return _nextClosedLevel; }
    // Whether `guid` names one of the player's own tracks (open from the start).
    bool IsPlayerTrack(const std::string& guid) const;
    bool IsIndexedLevels() const { return _isIndexedLevels; }
    // The message that stopped start-up, or empty.
    const std::string& Failure() const { return failure_; }

    // ---- operations ----
    // Stores `level`'s GUID as the player's pick and saves the store.
    void SetSelectedLevel(const LevelDataset& level);
    // Clears the pick (not saved explicitly).
    void ClearSelectedLevel();
    // After a won track in loop mode: advances the loop counter (twice when the next entry is the
    // track just played), stores it and saves. Does nothing in progress mode.
    void TryNextIndexLevel();
    // Chooses CurrentLevelDataset; false (with Failure() set) when no track can be chosen.
    bool LoadCurrent();
    // Refreshes NextClosedLevel (and, with it, LevelIndex: the opened count).
    void UpdateClosedRef();
    // Deletes every key of the preferences store.
    void ClearAll();

    // How long after the music load completes the level scene load starts, for a load that took
    // `elapsed` seconds: 0.8 s after the request, and never sooner than 0.6 s (nor later than 10 s).
    static float SceneLoadDelay(double elapsed);

    std::string_view TypeName() const override { return "LevelsSystem"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct MapEntry {
        std::string key;          // the track's GUID, or the reference of a track that did not load
        LevelDatasetPtr dataset;  // nullptr: the track does not exist
        bool player = false;      // one of the player's own tracks
    };

    void Init();
    bool BuildLevelsMap();
    void AddPlayerTracks();
    // The first not-yet-opened track (nullptr when every one is open); sets LevelIndex to the opened
    // count. Fails (nullptr, Failure set) when every entry of the map is dead.
    LevelDatasetPtr GetClosedLevelRef(bool& failed);
    LevelDatasetPtr GetLoopLevelRef();
    void LoadMainScene();
    Sequence LoadSceneProcess(std::shared_ptr<SceneLoad> operation);
    void Fail(std::string message);
    PreferencesStore* Prefs() const;
    int32_t CatalogueLength() const;

    std::shared_ptr<const LevelsCollection> _levelsCollection;
    std::shared_ptr<const LevelsCollection> _playerCollection;
    std::shared_ptr<AssetDatabase> assets_;
    std::vector<LevelDatasetPtr> _levelDatasets;
    LevelDatasetPtr _currentLevelDataset;
    bool _isIndexedLevels = false;
    int32_t _levelIndex = 0;
    LevelDatasetPtr _nextClosedLevel;
    std::vector<MapEntry> _levelsMap;                       // insertion (catalogue) order
    std::unordered_map<std::string, size_t> _levelsByGuid;  // live entries of _levelsMap
    std::string failure_;
};

}  // namespace sb
