/*
 * Builds a track's platforms, barriers, score balls and finish under one moving root and reuses
 * passed platforms. Awake fills the template table and creates the opening stretch, Start hooks
 * the run events, and Update calls NextPlatform when the waiting platform is near enough. The
 * shared state is _platformsList, a queue in track order: _waitableIndex marks its first platform
 * not yet shown, while _instantiatedIndex marks the next design entry to build.
 */
#include "gameplay/LevelConfig.h"

#include <algorithm>
#include <limits>

#include "gameplay/GameManager.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelEditor.h"
#include "gameplay/LevelMovement.h"
#include "gameplay/Platform.h"
#include "gameplay/ScoreBall.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/StyleSettings.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/TweenEngine.h"

namespace sb {
namespace {

// Gives the index into the five-slot template and pool arrays. A value outside 0 to 4 falls back
// to slot 0, so indexing stays in bounds: 7 would share the template and pool of slot 0.
size_t KindSlot(PlatformType kind) {
    const auto v = static_cast<int32_t>(kind);
    return v >= 0 && v < 5 ? static_cast<size_t>(v) : 0;
}

}  // namespace

// ---- creation -------------------------------------------------------------------------------------

void LevelConfig::Awake() {
    Singleton<LevelConfig>::Awake();
    _audioSource = Owner().Find<AudioSource>();
    _levelMovement = Owner().Find<LevelMovement>();
    for (const PlatformTemplate& entry : _prefabs) {
        TemplatePtr& slot = _prefabsMap[KindSlot(entry.PlatformType)];
        if (slot) {
            // Two templates for one kind is a configuration error: the first one stays.
            Log::Error("LevelConfig: a second template for platform kind " +
                       std::string(ToString(entry.PlatformType)) + " is ignored");
            continue;
        }
        slot = entry.Prefab;
    }
    // Clear first: InstantiateLevel spawns under the same root, so clearing afterwards would
    // destroy the new level too.
    ClearChilds();
    InstantiateLevel();
}

void LevelConfig::ClearChilds() {
    for (Transform* child : GetTransform().Children())
        GetWorld().Destroy(child->Owner());
}

void LevelConfig::InstantiateLevel() {
    if (const LevelEditor* editor = Owner().Find<LevelEditor>(); editor && editor->LevelDataset)
        _levelDataset = editor->LevelDataset;
    else if (const LevelsSystem* levels = LevelsSystem::Instance())
        _levelDataset = levels->CurrentLevelDataset();
    if (!_levelDataset) {
        Log::Error("LevelConfig: no track to build");
        return;
    }
    const sb::LevelDataset& track = *_levelDataset;
    if (AudioSource* music = _audioSource.Get()) music->SetClip(track.PersistentAudio());
    // Speed is in units per second: 120 BPM at a scale of 2 gives 4. SetAudioSync divides by it to
    // turn distance back into music time.
    if (LevelMovement* movement = _levelMovement.Get())
        movement->Speed = track.BPM / 60.0f * static_cast<float>(track.SpeedScale);

    // The spans only view the dataset's lists, so _levelDataset must stay held for as long as they
    // are read.
    _platformsSettings = track.PlatformSettings;
    _scores = track.ScoreBalls;
    _scoreBalls.reserve(_scores.size());
    // The style has to be there before the first platform, because SetupPlatform takes meshes and
    // material from it.
    if (_styleLoader) _styleSettings = _styleLoader(track);
    if (_styleSettings) {
        _styleSettings->Initialize(GetWorld().GetRandom());
        RenderSettings::Of(GetWorld()).SetSkybox(_styleSettings->SkyBox());
    } else {
        Log::Warning("LevelConfig: the track " + track.SongName +
                     " has no style; platforms keep their template look");
    }

    // Builds up to and including the first platform at or beyond _spawnDistance: with a distance
    // of 10 and entries at 0, 4, 8, 12 and 16, the first four are created. An entry that yields no
    // platform returns z 0, which lets the loop go on.
    if (_spawnDistance > 0) {
        while (_instantiatedIndex < static_cast<int>(_platformsSettings.size())) {
            const Vector3 local =
                InstantiatePlatform(_platformsSettings[static_cast<size_t>(_instantiatedIndex)]);
            ++_instantiatedIndex;
            if (!(local.z < _spawnDistance)) break;
        }
    }
    TweenEngine::Install(GetWorld())
        .DelayedCall(
            *this, kLateOffsetDelay, [this] { OffsetTweenPlatform = kLateShowOffset; }, true);
}

void LevelConfig::Start() {
    if (GameManager* game = GameManager::Instance()) {
        game->OnFall.Add(*this, &LevelConfig::SetPause);
        game->OnPause.Add(*this, &LevelConfig::OnPause);
        game->OnReload.Add(*this, &LevelConfig::OnReload);
    }
    if (ScoreManager* score = ScoreManager::Instance())
        score->SetLevelMaxScores(
            static_cast<int32_t>(std::min<size_t>(_platformsSettings.size(), INT32_MAX)));
    ChangeColorStyle(false);
}

// ---- building -------------------------------------------------------------------------------------

const TemplatePtr* LevelConfig::TemplateFor(PlatformType kind) const {
    const TemplatePtr& t = _prefabsMap[KindSlot(kind)];
    return t ? &t : nullptr;
}

Platform* LevelConfig::SpawnPlatform(const TemplatePtr& prefab) {
    GameObject& object = GetWorld().Spawn(*prefab, &GetTransform());
    Platform* platform = object.Find<Platform>();
    // Without a Platform the copy cannot enter the queue, so it is destroyed instead of being left
    // under the root.
    if (!platform) {
        Log::Error("LevelConfig: the template " + prefab->Name() + " has no platform");
        GetWorld().Destroy(object);
        return nullptr;
    }
    ++stats_.created;
    return platform;
}

Vector3 LevelConfig::InstantiatePlatform(const PlatformSetting& setting) {
    const TemplatePtr* prefab = TemplateFor(setting.Type);
    if (!prefab) return Vector3::Zero();
    Platform* platform = SpawnPlatform(*prefab);
    if (!platform) return Vector3::Zero();
    SetupPlatform(*platform, setting);
    return platform->GetTransform().LocalPosition();
}

// Fits a platform to one design entry. It serves new and pooled platforms alike, so whatever
// differs between entries must be set here, or a reused platform keeps its old value. It also
// links the platform and puts it in the queue, so callers must not push it again.
void LevelConfig::SetupPlatform(Platform& platform, const PlatformSetting& setting) {
    platform.IsScored = setting.IsScored;
    platform.IsPuffed = setting.IsPuffed;
    platform.CurveMovement = setting.CurveMovement;
    platform.SetLength(setting.GetLengthPosition());
    if (_styleSettings) {
        platform.SetMeshes(_styleSettings->GetMeshes());
        if (_styleSettings->Material()) platform.SetMaterial(_styleSettings->Material());
    }
    Transform& t = platform.GetTransform();
    t.SetLocalPosition({setting.X, 0, setting.Z});
    // Scale zero keeps the platform out of sight until NextPlatform calls Show.
    t.SetLocalScale(Vector3::Zero());
    // An entry with both flags set gets only the point decal.
    if (setting.IsScored)
        platform.SetDecal(InstantiateDecal(_decalPointPrefab, platform));
    else if (setting.IsPuffed)
        platform.SetDecal(InstantiateDecal(_decalFootPrefab, platform));
    // Link before the push, while the end of the queue is still the previous platform; afterwards
    // the new one would be linked to itself.
    if (!_platformsList.Empty())
        if (Platform* last = _platformsList[_platformsList.Size() - 1].Get())
            last->SetNextPlatform(&platform);
    _platformsList.Push(Ref<Platform>(&platform));
    // The barrier becomes the new end of the queue, so the next design entry is linked to it and
    // not to the moved platform. With the platform at local z 20 and its tail at 6, the barrier
    // stands at 26, always with x 0.
    if (platform.PlatformType == PlatformType::Moved) {
        const Vector3 local = t.LocalPosition();
        const Vector3 tail = platform.TailLocalPosition();
        if (Platform* barrier = InstantiateBarier({0, local.y + tail.y, local.z + tail.z}))
            platform.SetNextPlatform(barrier);
    }
}

Platform* LevelConfig::InstantiateBarier(Vector3 localPosition) {
    if (!_barierTriggerPrefab) return nullptr;
    Platform* barrier = SpawnPlatform(_barierTriggerPrefab);
    if (!barrier) return nullptr;
    Transform& t = barrier->GetTransform();
    t.SetLocalScale(Vector3::Zero());
    t.SetLocalPosition(localPosition);
    _platformsList.Push(Ref<Platform>(barrier));
    return barrier;
}

GameObject* LevelConfig::InstantiateDecal(const TemplatePtr& prefab, Platform& parent) {
    if (!prefab) return nullptr;
    return &GetWorld().Spawn(*prefab, &parent.GetTransform());
}

// ---- every frame ----------------------------------------------------------------------------------

void LevelConfig::Update() {
    if (_isFinish) return;
    if (_waitableIndex < static_cast<int>(_platformsList.Size())) {
        const Platform* next = _platformsList[static_cast<size_t>(_waitableIndex)].Get();
        // A platform destroyed by someone else no longer holds up the ones behind it.
        if (!next || next->GetTransform().Position().z <= _spawnDistance) NextPlatform();
    }
    // Compares in root-local z: with the root at -25 and a distance of 10, balls up to local z 35
    // are due. Only the next ball is looked at, so the list must be sorted by z.
    if (_scoreIndex < _scores.size() &&
        _scores[_scoreIndex].z <= _spawnDistance - GetTransform().Position().z) {
        CreateScoreBall(_scores[_scoreIndex]);
        ++_scoreIndex;
    }
}

void LevelConfig::NextPlatform() {
    if (Platform* platform = _platformsList[static_cast<size_t>(_waitableIndex)].Get()) {
        platform->Show();
        ++stats_.shown;
    }
    ++_waitableIndex;

    // The queue is in track order, so the first live platform whose tail is still ahead of the
    // limit ends the search. Destroyed ones are popped without going to a pool.
    while (!_platformsList.Empty()) {
        Platform* front = _platformsList[0].Get();
        if (front && front->TailPositionZ() > kRecycleTailZ) break;
        if (front) {
            front->TryClearDecal();
            AddToPool(*front);
        }
        _platformsList.Pop();
        // A pop moves the later entries down one place, and the index must follow. With three
        // entries and the index at 3, one pop leaves two entries and the index at 2, still just
        // past the end.
        _waitableIndex = std::max(0, _waitableIndex - 1);
    }
    // A hidden platform is still waiting, so nothing new is built yet.
    if (_waitableIndex < static_cast<int>(_platformsList.Size())) return;

    // Every existing platform is shown: add the next designed one (skipping entries of a kind that has no
    // template, so one bad entry does not stall the track), or the finish once they are all built.
    const size_t before = _platformsList.Size();
    while (_instantiatedIndex < static_cast<int>(_platformsSettings.size()) &&
           _platformsList.Size() == before) {
        const PlatformSetting& setting = _platformsSettings[static_cast<size_t>(_instantiatedIndex)];
        if (!TryPoolPlatform(setting)) InstantiatePlatform(setting);
        ++_instantiatedIndex;
    }
    // A changed size means a platform was built, so the finish has to wait. An empty design also
    // returns here, because the finish is placed from the last entry. If the remaining entries
    // produced nothing, the loop has used them up and the finish follows in this same call.
    if (_platformsList.Size() != before || _platformsSettings.empty()) return;

    if (!_finishPrefab) {
        _isFinish = true;
        return;
    }
    const PlatformSetting& last = _platformsSettings.back();
    Platform* finish = SpawnPlatform(_finishPrefab);
    if (finish) {
        // Placed from the design data, not from a live platform: a last entry at Z 200 with Length
        // 3 puts the finish at 207.
        finish->GetTransform().SetLocalPosition({0, 0, last.Z + last.Length + kFinishGap});
        if (!_platformsList.Empty())
            if (Platform* tail = _platformsList[_platformsList.Size() - 1].Get())
                tail->SetNextPlatform(finish);
        _platformsList.Push(Ref<Platform>(finish));
    }
    // Set even when the finish could not be spawned, so the attempt is not repeated every frame.
    _isFinish = true;
}

void LevelConfig::AddToPool(Platform& platform) {
    if (platform.PlatformType == PlatformType::None) {
        GetWorld().Destroy(platform.Owner());
        ++stats_.destroyed;
        return;
    }
    platform.Hide();
    _platformsPool[KindSlot(platform.PlatformType)].Push(Ref<Platform>(&platform));
    ++stats_.pooled;
}

// Returns false when the pool holds no live platform, and the caller then creates one. On success
// SetupPlatform has already queued the platform.
bool LevelConfig::TryPoolPlatform(const PlatformSetting& setting) {
    RingQueue<Ref<Platform>>& queue = _platformsPool[KindSlot(setting.Type)];
    while (!queue.Empty()) {
        Platform* platform = queue.Pop().Get();
        if (!platform) continue;  // destroyed while it waited
        SetupPlatform(*platform, setting);
        ++stats_.reused;
        return true;
    }
    return false;
}

void LevelConfig::CreateScoreBall(Vector3 localPosition) {
    if (!_ballPrefab) return;
    GameObject& object = GetWorld().Spawn(*_ballPrefab, &GetTransform());
    object.GetTransform().SetLocalPosition(localPosition);
    ScoreBall* ball = object.Find<ScoreBall>();
    if (ball) ball->Show();
    // Added even when the object has no ScoreBall, so ScoreBallsCreated counts spawned objects.
    _scoreBalls.push_back(Ref<ScoreBall>(ball));
}

// ---- music and style ------------------------------------------------------------------------------

Platform* LevelConfig::GetFirstPlatform() const {
    return _platformsList.Empty() ? nullptr : _platformsList[0].Get();
}

Platform* LevelConfig::LivePlatform(size_t i) const {
    return i < _platformsList.Size() ? _platformsList[i].Get() : nullptr;
}

size_t LevelConfig::PooledCount(PlatformType kind) const {
    return _platformsPool[KindSlot(kind)].Size();
}

void LevelConfig::PlayAudio() {
    if (AudioSource* music = _audioSource.Get()) music->Play();
}

void LevelConfig::SetAudioSync(float positionX) {
    AudioSource* music = _audioSource.Get();
    const LevelMovement* movement = _levelMovement.Get();
    // A speed that is zero, negative or NaN leaves the music where it is and keeps the division
    // below defined.
    if (!music || !movement || !(movement->Speed > 0)) return;
    double time = static_cast<double>(positionX) / static_cast<double>(movement->Speed);
    const double length = music->ClipLength();
    // At speed 4, z 20 gives 5 s. In a 180 s clip a time of 185 becomes 179.99. The max below
    // catches negative times, from a z behind the start or a clip shorter than the margin.
    if (time > length) time = length - kAudioEndMargin;
    music->SetTime(std::max(0.0, time));
}

void LevelConfig::ChangeColorStyle(bool isTween) {
    if (!_styleSettings) return;
    _styleSettings->NextColor(isTween, *this);
    Random& random = GetWorld().GetRandom();
    // An empty pick leaves the particle system with the material it has.
    if (ParticleSystem* horizon = _horizonPS.Get())
        if (const MaterialPtr& m = _styleSettings->RandomHorizonMaterial(random)) horizon->SetMaterial(m);
    if (ParticleSystem* particles = _miniParticlesPS.Get())
        if (const MaterialPtr& m = _styleSettings->RandomParticleMaterial(random)) particles->SetMaterial(m);
}

// ---- run events -----------------------------------------------------------------------------------

void LevelConfig::SetPause() {
    if (AudioSource* music = _audioSource.Get()) music->Pause();
}

void LevelConfig::OnPause(bool isPause) {
    // Only the start of a pause is handled; a resume does nothing to the music here.
    if (isPause) SetPause();
}

void LevelConfig::OnReload() {
    if (!_levelDataset || !_levelDataset->PersistentAudio()) return;
    // Stop the player before Release unloads the samples it plays from.
    if (AudioSource* music = _audioSource.Get()) music->Stop();
    _levelDataset->Release();
}

// ---- authoring ------------------------------------------------------------------------------------

std::vector<Platform*> LevelConfig::GenerateMap() {
    std::vector<Platform*> placed;
    Owner().FindAllInChildren<Platform>(placed, false);
    size_t start = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        const float zi = placed[i]->GetTransform().Position().z;
        float best = std::numeric_limits<float>::max();
        Platform* next = nullptr;
        // The nearest other platform at the same or a larger z becomes the next one. With
        // platforms at 0, 4 and 9, 0 links to 4 and 4 to 9, while the one at 9 finds none and its
        // link is not touched.
        for (size_t j = 0; j < placed.size(); ++j) {
            if (j == i) continue;
            const float zj = placed[j]->GetTransform().Position().z;
            if (zj >= zi && zj - zi < best) {
                best = zj - zi;
                next = placed[j];
            }
        }
        if (next) placed[i]->SetNextPlatform(next);
        if (zi <= 0.1f) start = i;
    }
    std::vector<Platform*> chain;
    // The links above are set in either mode; only the returned chain depends on DesignMode.
    if (!DesignMode || placed.empty()) return chain;
    // The limit ends the walk if the links form a ring, which two platforms at equal z can do by
    // linking to each other.
    for (Platform* p = placed[start]; p && chain.size() < 1000; p = p->NextPlatform())
        chain.push_back(p);
    return chain;
}

}  // namespace sb
