/*
 * Turns the catalogue into three linked containers, picks one track from them and the preferences
 * store, then loads that track's music and the level scene. _levelDatasets holds the play order
 * with its gaps, _levelsMap holds the entries that have a name, and _levelsByGuid maps a GUID to a
 * position in _levelsMap. The two vectors can differ in length, so their positions are not
 * interchangeable. BuildLevelsMap must run before LoadCurrent, which reads all three. _levelIndex
 * serves both as progress count and as loop counter, depending on which selection method set it.
 */
#include "levels/LevelsSystem.h"

#include <algorithm>
#include <limits>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/tween/TweenEngine.h"

namespace sb {
namespace {

constexpr int32_t kMaxIndex = std::numeric_limits<int32_t>::max();

// Callbacks passed with this guard capture a raw `this`. The guard answers false once its Ref no
// longer reaches the system, so a load that finishes after a scene reload does not call into a
// destroyed object.
CompletionGuard GuardFor(LevelsSystem& system) {
    return CompletionGuard(std::function<bool()>([r = Ref<LevelsSystem>(&system)] { return bool(r); }));
}

}  // namespace

// ---- start-up -----------------------------------------------------------------------------------

void LevelsSystem::Awake() {
    Singleton<LevelsSystem>::Awake();
    World& world = GetWorld();
    world.SetVSync(false);
    world.SetTargetFrameRate(kTargetFrameRate);
    TweenEngine::Install(world).Clear();
    if (!assets_) {
        Fail("LevelsSystem: no asset system was given to load the tracks from");
    } else if (!world.Service<PreferencesService>()) {
        Fail("LevelsSystem: the world has no preferences store to read the player's progress from");
    } else {
        // Init hangs on this callback, so LevelDatasets and CurrentLevelDataset stay empty until
        // the start has been delivered.
        assets_->StartAsync(GuardFor(*this), [this](bool started) {
            if (started)
                Init();
            else
                Fail("LevelsSystem: the asset system did not start (" + assets_->Root().string() + ")");
        });
    }
    world.KeepAcrossScenes(Owner());
}

void LevelsSystem::OnDestroy() {
    // A newer system destroys this component only; the object kept across scene loads would otherwise
    // stay behind empty after every reload.
    GameObject& owner = Owner();
    if (owner.KeptAcrossScenes() && owner.ComponentCount() == 1 && owner.GetTransform().ChildCount() == 0)
        GetWorld().Destroy(owner);
}

void LevelsSystem::Init() {
    if (!BuildLevelsMap()) return;
    if (!LoadCurrent()) return;
    OnProgress.Raise(kTrackChosenProgress);
    // The clock is read before the music request so that the time the load took can be taken off
    // the delay that follows.
    const double before = Time().time;
    _currentLevelDataset->LoadPersistentAudio(*assets_, GuardFor(*this), [this, before] {
        const float delay = SceneLoadDelay(Time().time - before);
        TweenEngine::Install(GetWorld())
            .DelayedCall(
                *this, delay, [this] { LoadMainScene(); }, true);
    });
}

bool LevelsSystem::BuildLevelsMap() {
    _levelDatasets.clear();
    _levelsMap.clear();
    _levelsByGuid.clear();
    if (!_levelsCollection) return true;  // an empty catalogue: LoadCurrent reports it
    const auto& refs = _levelsCollection->LevelDatasets;
    _levelDatasets.reserve(refs.size());
    _levelsMap.reserve(refs.size());
    for (const AssetRef& ref : refs) {
        // An empty reference takes a slot in _levelDatasets but none in _levelsMap. With the
        // references {empty, A, B}, A is slot 1 of _levelDatasets and position 0 of _levelsMap.
        if (ref.Empty()) {
            _levelDatasets.push_back(nullptr);
            continue;
        }
        auto loaded = assets_->Load<LevelDataset>(ref);
        if (!loaded) {
            Log::Error("LevelsSystem: " + loaded.Error().Message());
            // The failed entry goes into both vectors but not into _levelsByGuid, so a stored pick
            // cannot lead to a null dataset.
            _levelDatasets.push_back(nullptr);
            _levelsMap.push_back({ref.Path(), nullptr});
            continue;
        }
        LevelDatasetPtr dataset = loaded.Value();
        if (_levelsByGuid.contains(dataset->GUID)) {
            Fail("LevelsSystem: the catalogue lists the GUID \"" + dataset->GUID + "\" twice (" + ref.Path() +
                 ")");
            return false;
        }
        // size() is read before the push, so it is the position the new entry is about to take.
        // The dataset is moved only in the last step, after its other uses.
        _levelsByGuid.emplace(dataset->GUID, _levelsMap.size());
        _levelsMap.push_back({dataset->GUID, dataset});
        _levelDatasets.push_back(std::move(dataset));
    }
    AddPlayerTracks();
    return true;
}

// Appends to the containers BuildLevelsMap has just filled, which puts these tracks behind the
// shipped ones. A rejected entry leaves no slot and no dead map entry, and the GUID test covers
// shipped and earlier player tracks alike.
void LevelsSystem::AddPlayerTracks() {
    if (!_playerCollection) return;
    for (const AssetRef& ref : _playerCollection->LevelDatasets) {
        if (ref.Empty()) continue;
        auto loaded = assets_->Load<LevelDataset>(ref);
        if (!loaded) {
            Log::Error("LevelsSystem: player track left out: " + loaded.Error().Message());
            continue;
        }
        LevelDatasetPtr dataset = loaded.Value();
        if (_levelsByGuid.contains(dataset->GUID)) {
            Log::Error("LevelsSystem: player track left out: the GUID \"" + dataset->GUID +
                       "\" is already in the catalogue (" + ref.Path() + ")");
            continue;
        }
        _levelsByGuid.emplace(dataset->GUID, _levelsMap.size());
        _levelsMap.push_back({dataset->GUID, dataset, true});
        _levelDatasets.push_back(std::move(dataset));
    }
}

bool LevelsSystem::IsPlayerTrack(const std::string& guid) const {
    auto it = _levelsByGuid.find(guid);
    return it != _levelsByGuid.end() && _levelsMap[it->second].player;
}

// ---- the choice ---------------------------------------------------------------------------------

bool LevelsSystem::LoadCurrent() {
    PreferencesStore* prefs = Prefs();
    if (!prefs) return false;
    const std::string selected = prefs->GetString(kSelectedLevelKey, "");
    // A stored GUID that is no longer in the catalogue fails this lookup and falls through to the
    // automatic choice. A valid pick returns before GetLoopLevelRef can switch loop mode on.
    if (auto it = _levelsByGuid.find(selected); it != _levelsByGuid.end()) {
        _currentLevelDataset = _levelsMap[it->second].dataset;
        return true;
    }
    // A catalogue made only of empty references ends here too, since those never enter _levelsMap.
    if (_levelsMap.empty()) {
        Fail(std::string(kLevelsListEmpty));
        return false;
    }
    bool failed = false;
    LevelDatasetPtr chosen = GetClosedLevelRef(failed);
    if (failed) return false;
    if (!chosen) chosen = GetLoopLevelRef();
    if (!chosen) {
        Fail(std::string(kLevelNotExist));
        return false;
    }
    _currentLevelDataset = std::move(chosen);
    return true;
}

// `failed` separates the two meanings of a null result: an error, or no closed track left, which
// sends LoadCurrent on to the loop.
LevelDatasetPtr LevelsSystem::GetClosedLevelRef(bool& failed) {
    failed = false;
    PreferencesStore* prefs = Prefs();
    if (!prefs) {
        failed = true;
        return nullptr;
    }
    size_t missing = 0;
    int32_t opened = 0;
    LevelDatasetPtr result;
    for (const MapEntry& entry : _levelsMap) {
        if (!entry.dataset) {
            ++missing;
            continue;
        }
        if (entry.player) continue;  // open from the start, and no step of the progress
        // Counting goes on past the first closed track because a later one may be open: with A
        // open, B closed and C open, the result is B and _levelIndex becomes 2.
        if (prefs->GetInt(entry.dataset->GUID, 0) > 0)
            ++opened;
        else if (!result)
            result = entry.dataset;
    }
    _levelIndex = opened;
    if (missing == _levelsMap.size()) {
        Fail(std::string(kLevelsListIsNulls));
        failed = true;
        return nullptr;
    }
    return result;
}

LevelDatasetPtr LevelsSystem::GetLoopLevelRef() {
    _isIndexedLevels = true;
    const int32_t length = CatalogueLength();
    // The default is the length rather than 0, so the loop starts one full pass in: with 5 entries
    // and nothing stored, 5 % 5 gives entry 0 and Loop() gives 1.
    int32_t stored = length;
    if (PreferencesStore* prefs = Prefs()) stored = prefs->GetInt(kLevelIndexKey, length);
    if (stored < 0) {
        Log::Warning("LevelsSystem: the stored " + std::string(kLevelIndexKey) + " " +
                     std::to_string(stored) + " is negative; the loop counter starts again at " +
                     std::to_string(length) + " (the catalogue's length)");
        stored = length;
    }
    _levelIndex = stored;
    if (length == 0) return nullptr;
    // Missing entries keep their slot, so this may be null; LoadCurrent turns that into the
    // kLevelNotExist failure.
    return _levelDatasets[static_cast<size_t>(_levelIndex % length)];
}

void LevelsSystem::TryNextIndexLevel() {
    if (!_isIndexedLevels) return;
    const int32_t length = CatalogueLength();
    if (length == 0) return;
    auto advance = [&] {
        // With 10 entries the ceiling 2147483647 sits at position 7, so the counter becomes 10 + 7
        // = 17 and then 18, position 8, just where plain counting would have led.
        if (_levelIndex == kMaxIndex) {
            // The same position in the loop, counted from the first loop, so the order goes on.
            const int32_t rebased = length + _levelIndex % length;
            Log::Warning("LevelsSystem: the loop counter " + std::to_string(_levelIndex) +
                         " is at its ceiling; it continues from " + std::to_string(rebased) +
                         " (the same catalogue position)");
            _levelIndex = rebased;
        }
        _levelIndex += 1;
    };
    advance();
    const LevelDatasetPtr& next = _levelDatasets[static_cast<size_t>(_levelIndex % length)];
    // At most one extra step is taken: when the catalogue holds a single track, the counter goes
    // from 1 to 3 and that track plays again.
    if (next && _currentLevelDataset && next->GUID == _currentLevelDataset->GUID) advance();
    if (PreferencesStore* prefs = Prefs()) {
        prefs->SetInt(kLevelIndexKey, _levelIndex);
        prefs->Save();
    }
}

void LevelsSystem::UpdateClosedRef() {
    bool failed = false;
    _nextClosedLevel = GetClosedLevelRef(failed);
}

// ---- the player's pick and the store ------------------------------------------------------------

void LevelsSystem::SetSelectedLevel(const LevelDataset& level) {
    if (PreferencesStore* prefs = Prefs()) {
        prefs->SetString(kSelectedLevelKey, level.GUID);
        prefs->Save();
    }
}

void LevelsSystem::ClearSelectedLevel() {
    if (PreferencesStore* prefs = Prefs()) prefs->SetString(kSelectedLevelKey, "");
}

void LevelsSystem::ClearAll() {
    if (PreferencesStore* prefs = Prefs()) prefs->DeleteAll();
}

float LevelsSystem::SceneLoadDelay(double elapsed) {
    // A load of 0.1 s leaves 0.7 s to wait, while one of 0.5 s would leave 0.3 s and is raised to
    // 0.6 s.
    return static_cast<float>(std::clamp(0.8 - elapsed, 0.6, 10.0));
}

int32_t LevelsSystem::Loop() const {
    const int32_t length = CatalogueLength();
    return length > 0 ? _levelIndex / length : 0;
}

// ---- the level scene ----------------------------------------------------------------------------

void LevelsSystem::LoadMainScene() {
    std::shared_ptr<SceneLoad> operation = GetWorld().LoadSceneAsync(kLevelSceneIndex);
    // Activation is held back before the sequence starts, so the scene does not switch while
    // progress is still being reported; LoadSceneProcess releases it.
    operation->SetAllowActivation(false);
    StartSequence(LoadSceneProcess(std::move(operation)));
}

// The handle is taken by value so that it lives in the coroutine across each co_await, and the
// delayed call keeps its own copy after the coroutine has ended.
Sequence LevelsSystem::LoadSceneProcess(std::shared_ptr<SceneLoad> operation) {
    while (!operation->IsDone()) {
        // The lower bound keeps the bar from dropping below the value Init has already reported: a
        // load at 0.3 is shown as 0.6, one at 0.75 as 0.75.
        if (OnProgress.ListenerCount() > 0)
            OnProgress.Raise(std::clamp(operation->Progress(), kTrackChosenProgress, 1.0f));
        // A held-back load stops at 0.9 until its activation is released.
        if (operation->Progress() >= 0.9f) break;
        co_await WaitRealtime{0.002f};
    }
    if (OnProgress.ListenerCount() > 0) OnProgress.Raise(kSceneReadyProgress);
    TweenEngine::Install(GetWorld())
        .DelayedCall(
            *this, kActivationDelay, [operation] { operation->SetAllowActivation(true); }, true);
}

// ---- helpers ------------------------------------------------------------------------------------

void LevelsSystem::Fail(std::string message) {
    // Logged before the move, which gives the text away. A later failure replaces an earlier one.
    Log::Error(message);
    failure_ = std::move(message);
}

PreferencesStore* LevelsSystem::Prefs() const {
    // Present whenever start-up ran (Awake checks it); absent only in a misconfigured world.
    auto* service = GetWorld().Service<PreferencesService>();
    return service ? &service->Store() : nullptr;
}

int32_t LevelsSystem::CatalogueLength() const {
    // Capped so that the cast cannot turn negative.
    return static_cast<int32_t>(std::min<size_t>(_levelDatasets.size(), static_cast<size_t>(kMaxIndex)));
}

}  // namespace sb
