// The level builder: turns the current track's design into live objects under the level root, which
// scrolls toward the ball (LevelMovement on the same object). It creates the designed platforms a
// little ahead of the ball, hidden; shows at most one a frame as it comes within _spawnDistance;
// creates at most one score ball a frame; creates a new platform only once every existing one has
// been shown (from the pool of its kind when one waits there); and recycles the platforms whose tail
// is 4 units behind the ball into per-kind pools (barriers are destroyed instead). So only the
// platforms between a tail at world z -4 and _spawnDistance, plus the next one waiting hidden, are
// alive. Behind every moved platform it places a barrier (the end of the ride); after the last designed
// platform, the finish, after which it builds nothing more. It owns the music player on the level root
// (position in step with the distance travelled) and the run's colour style.
//
// A scene singleton (the newest wins). The level is built at creation (the scene's configuration below
// must be set before the object wakes); listeners are added on the first frame. A design entry whose
// kind has no template produces no platform and the next entry is linked to the last existing one.
// Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "game/Singleton.h"
#include "gameplay/PlatformSetting.h"
#include "gameplay/PlatformType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "services/RingQueue.h"

namespace sb {

class AudioSource;
class LevelDataset;
class LevelMovement;
class ParticleSystem;
class Platform;
class ScoreBall;
class StyleSettings;

// One entry of the builder's template table: the kind a template is registered for, and the template
// (its root carries a Platform of that kind).
struct PlatformTemplate {
    sb::PlatformType PlatformType = sb::PlatformType::Simple;
    TemplatePtr Prefab;
};

class LevelConfig final : public Singleton<LevelConfig> {
public:
    static constexpr Vector3 kEarlyShowOffset{0, -0.5f, 0};  // platforms shown in the first 0.1 s rise
    static constexpr Vector3 kLateShowOffset{0, 1.5f, 0};    // later ones drop into place
    static constexpr float kLateOffsetDelay = 0.1f;
    static constexpr float kRecycleTailZ = -4.0f;
    static constexpr float kFinishGap = 4.0f;
    static constexpr float kAudioEndMargin = 0.01f;

    // The style asset of a track, resolved and bound to its engine objects (the content layer).
    using StyleLoader = std::function<std::shared_ptr<const StyleSettings>(const LevelDataset&)>;

    // ---- scene configuration (set before the object wakes) ----
    float _spawnDistance = 10;
    TemplatePtr _decalPointPrefab;
    TemplatePtr _decalFootPrefab;
    TemplatePtr _ballPrefab;
    TemplatePtr _finishPrefab;
    std::vector<PlatformTemplate> _prefabs;
    TemplatePtr _barierTriggerPrefab;
    Ref<ParticleSystem> _horizonPS;
    Ref<ParticleSystem> _miniParticlesPS;
    StyleLoader _styleLoader;
    // Set by a track-design tool: GenerateMap then walks the chain it links.
    bool DesignMode = false;

    // Platforms shown in the first 0.1 s rise into place from this offset, later ones drop from it.
    Vector3 OffsetTweenPlatform = kEarlyShowOffset;

    // ---- the run ----
    const std::shared_ptr<const sb::LevelDataset>& LevelDataset() const { return _levelDataset; }
    // The first live platform (the one the ball stands on at the start), or nullptr.
    Platform* GetFirstPlatform() const;
    // Starts the music at its current position.
    void PlayAudio();
    // Sets the music position to the time of track-local z `positionX` (clamped to 0.01 s before the
    // clip's end).
    void SetAudioSync(float positionX);
    // Advances the colour style and picks new horizon and particle materials.
    void ChangeColorStyle(bool isTween);
    // Authoring: links the hand-placed platforms under the root into a chain by world z and, in design
    // mode, returns the chain from the platform at z 0 (at most 1000); in play it returns nothing.
    std::vector<Platform*> GenerateMap();

    // ---- reading ----
    const StyleSettings* Style() const { return _styleSettings.get(); }
    AudioSource* Music() const { return _audioSource.Get(); }
    size_t LivePlatformCount() const { return _platformsList.Size(); }
    Platform* LivePlatform(size_t i) const;
    int WaitableIndex() const { return _waitableIndex; }
    int InstantiatedIndex() const { return _instantiatedIndex; }
    bool IsFinish() const { return _isFinish; }
    size_t ScoreBallsCreated() const { return _scoreBalls.size(); }
    // Waiting in the pool of `kind`.
    size_t PooledCount(sb::PlatformType kind) const;

    struct Counters {
        int64_t shown = 0;      // Show calls
        int64_t created = 0;    // platforms copied from templates (barriers and the finish included)
        int64_t reused = 0;     // platforms taken from a pool
        int64_t pooled = 0;     // platforms put into a pool
        int64_t destroyed = 0;  // passed barriers destroyed
    };
    const Counters& Stats() const { return stats_; }

    std::string_view TypeName() const override { return "LevelConfig"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static constexpr size_t kKinds = 5;

    void InstantiateLevel();
    Vector3 InstantiatePlatform(const PlatformSetting& setting);
    void SetupPlatform(Platform& platform, const PlatformSetting& setting);
    void NextPlatform();
    void CreateScoreBall(Vector3 localPosition);
    bool TryPoolPlatform(const PlatformSetting& setting);
    void AddToPool(Platform& platform);
    Platform* InstantiateBarier(Vector3 localPosition);
    GameObject* InstantiateDecal(const TemplatePtr& prefab, Platform& parent);
    Platform* SpawnPlatform(const TemplatePtr& prefab);
    void ClearChilds();
    void OnPause(bool isPause);
    void SetPause();
    void OnReload();
    const TemplatePtr* TemplateFor(sb::PlatformType kind) const;

    std::array<TemplatePtr, kKinds> _prefabsMap;
    std::shared_ptr<const sb::LevelDataset> _levelDataset;
    std::span<const PlatformSetting> _platformsSettings;
    std::shared_ptr<const StyleSettings> _styleSettings;
    RingQueue<Ref<Platform>> _platformsList;
    int _instantiatedIndex = 0;
    int _waitableIndex = 0;
    std::array<RingQueue<Ref<Platform>>, kKinds> _platformsPool;
    std::vector<Ref<ScoreBall>> _scoreBalls;
    size_t _scoreIndex = 0;
    std::span<const Vector3> _scores;
    Ref<AudioSource> _audioSource;
    Ref<LevelMovement> _levelMovement;
    bool _isFinish = false;
    Counters stats_;
};

}  // namespace sb
