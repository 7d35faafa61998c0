// The engine instance: owns every object, runs the frame loop on the injected clock, schedules
// sequences and delayed calls, loads scenes, and holds the engine services (tweens, physics, audio,
// assets, preferences...) that modules install. There is no global world: everything reaches it through
// its objects (component.GetWorld()).
//
// One frame (World::Step), in this order:
//   0. hook       the frame-start hook, if one is set (an input recorder, a replay)
//   1. time       frame time from the clock (clamped to maximumDeltaTime), frame number + 1
//   2. main queue callbacks posted from worker threads (asset loads) run here
//   3. early      FramePhase::Early systems (UI input routing, asset completions)
//   4. fixed      FramePhase::Fixed systems, zero or more times at fixedDeltaTime (physics)
//   5. start      Start of every component enabled since the last frame, in creation order
//   6. update     Update of every enabled component on an active object, in creation order
//   7. tweens     FramePhase::AfterUpdate systems (the tween engine)
//   8. sequences  resumed in the order they were started
//   9. delayed    delayed and repeated calls that are due, in the order they were made
//  10. late       LateUpdate of every enabled component, in creation order
//  11. late systems FramePhase::Late (animators, particles, headless audio clock)
//  12. destroy    objects and components destroyed this frame (OnDisable, OnDestroy, freed)
//  13. scenes     pending scene loads: progress, activation, unload + build
// Drawing is the backend's business, after Step.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Counters.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

namespace sb {

class Random;
class SequenceRunner;
class TimerList;

enum class FramePhase { Early, Fixed, AfterUpdate, Late };

// A module installed in the world (tween engine, physics, mixer...). Owned by the world.
class EngineService {
public:
    virtual ~EngineService() = default;
};

class World {
public:
    explicit World(std::unique_ptr<IClock> clock = std::make_unique<VirtualClock>(), uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects ----
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A copy of a template as a child of `parent` (or a root). The copy's root is named after the template.
    GameObject& Spawn(const Template& tmpl, Transform* parent = nullptr);
    GameObject& Spawn(const TemplatePtr& tmpl, Transform* parent = nullptr) { return Spawn(*tmpl, parent); }
    // Destruction is deferred to the end of the frame; the object and its descendants stay readable until
    // then but receive no more updates.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves the object's root out of the scene, so scene loads keep it.
    void KeepAcrossScenes(GameObject& object);
    // The first component of type T on an active object of any scene (a slow walk: start-up use only).
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& o : objects_)
            if (!o->isPrototype_ && !o->destroyPending_ && (includeInactive || o->ActiveInHierarchy()))
                if (auto* t = o->Find<T>()) return t;
        return nullptr;
    }
    size_t ObjectCount() const { return objects_.size(); }
    // Visits every object of every scene that is not a template's prototype, in creation order.
    template <class F>
    void ForEachObject(F&& visit) const {
        for (const auto& o : objects_)
            if (!o->isPrototype_) visit(static_cast<const GameObject&>(*o));
    }

    // While a build scope is open, Awake/OnEnable of new components wait until it closes, so a hierarchy
    // is complete before any of it wakes (template copies and scene builds open one).
    class BuildScope {
    public:
        explicit BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }
        ~BuildScope() { world_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // ---- scenes ----
    void RegisterScene(SceneDefinition scene);
    // Replaces the current scene at the end of this frame.
    void LoadScene(int buildIndex);
    std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
    int ActiveSceneIndex() const { return activeScene_; }
    // Number of frames an asynchronous load takes to reach 0.9 (content loading is simulated).
    void SetSceneLoadFrames(int frames) { sceneLoadFrames_ = frames < 1 ? 1 : frames; }
    // True while an asynchronous load is still on its way to 0.9, a step of it each frame.
    bool SceneLoadAdvancing() const;
    // True when the last Step ended by replacing the scene: the new scene's objects are built but have
    // not started (their Start runs in the next frame), so what they show is not yet the scene.
    bool SceneReplacedInLastStep() const { return sceneReplacedInStep_; }
    // True while a loaded scene waits for its holder to let it in (the load is at 0.9, not allowed).
    bool SceneLoadHeld() const;
    // When the next delayed call is due, on the world's clock (infinity when none is): a loop that
    // sleeps between frames can wake for it.
    double NextTimerClockTime() const;

    // ---- time, input, randomness ----
    const FrameTime& Time() const { return time_; }
    // Negative scales read as 0; a non-finite scale is refused with a warning (it would poison the clock).
    void SetTimeScale(float scale);
    void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }
    void SetVSync(bool on) { time_.vSync = on; }
    IClock& Clock() { return *clock_; }
    InputState& Input() { return input_; }
    const InputState& Input() const { return input_; }
    Random& GetRandom();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // ---- scheduling ----
    // A delayed call owned by `owner` (dropped if it is destroyed first). Scaled or real seconds.
    TimerToken Delay(const Object* owner, float seconds, std::function<void()> fn, bool scaled = true);
    TimerToken Repeat(const Object* owner, float delay, float interval, std::function<void()> fn,
                      bool scaled = true);
    void CancelTimer(TimerToken token);
    void CancelTimers(const Object& owner);
    SequenceRunner& Sequences() { return *sequences_; }
    // Thread-safe: runs `fn` on the main thread at step 2 of the next frame.
    void PostToMainThread(std::function<void()> fn);

    // ---- services and systems ----
    template <class T>
    T* Service() const {
        for (const auto& s : services_)
            if (s.type == &typeid(T)) return static_cast<T*>(s.service.get());
        return nullptr;
    }
    template <class T>
    T& InstallService(std::unique_ptr<T> service) {
        T& ref = *service;
        services_.push_back({&typeid(T), std::move(service)});
        return ref;
    }
    using SystemId = uint64_t;
    SystemId AddSystem(FramePhase phase, std::function<void(World&, float dt)> fn);
    void RemoveSystem(SystemId id);
    void AddCounterSource(std::function<void(EngineCounters&)> fn) {
        counterSources_.push_back(std::move(fn));
    }

    // ---- the frame ----
    // Called at the very start of every Step, before the frame takes its time: the input the backend
    // wrote for the frame is in Input(), and the state is the previous frame's end. An input recorder
    // reads it there; a replay writes its recorded input (and advances a virtual clock) there. One hook
    // per world; an empty function removes it.
    void SetFrameStartHook(std::function<void(World&)> hook) { frameStartHook_ = std::move(hook); }
    void Step();
    // Headless convenience: advances a virtual clock by dt, then steps; n times.
    void StepFrames(int n, double dt = 1.0 / 60.0);
    void StepSeconds(double seconds, double dt = 1.0 / 60.0);
    EngineCounters Counters() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Template;
    void EndBuild();
    void RegisterComponent(Component& c);
    void Wake(Component& c);  // Awake if due, then OnEnable if enabled
    // The component's object (or an ancestor) is being destroyed: nothing on it wakes or enables again.
    static bool Dying(const GameObject& go);
    // Brings each child of `go` to the activation its parent now implies, tolerating callbacks that move
    // children or switch `go` itself while the walk runs.
    void SettleChildren(GameObject& go, bool active);
    void ActivateSubtree(GameObject& go);
    void DeactivateSubtree(GameObject& go);
    void Enable(Component& c);
    void Disable(Component& c);
    void RunStarts();
    void RunUpdates(bool late);
    void ProcessDestroyQueue();
    // Destroys the roots and their subtrees now, as one pass (callbacks, then free).
    void DestroyNow(const std::vector<Ref<GameObject>>& roots);
    void CompactComponents();
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& go);
    void ProcessScenes();
    void ReplaceScene(int buildIndex);
    void RunSystems(FramePhase phase, float dt);
    GameObject& PrototypeHolder();

    struct ServiceEntry {
        const std::type_info* type;
        std::unique_ptr<EngineService> service;
    };
    struct System {
        SystemId id;
        FramePhase phase;
        std::function<void(World&, float)> fn;
        bool removed = false;
    };

    std::unique_ptr<IClock> clock_;
    double lastClock_ = 0;
    FrameTime time_;
    InputState input_;
    std::unique_ptr<Random> random_;
    bool quitRequested_ = false;
    double fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Update order; each component knows its slot. Null slots are compacted at the end of a frame.
    std::vector<Component*> components_;
    // The queues hold weak handles, so freeing an object never has to search them.
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> wakeQueue_;  // components created inside a build scope
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    bool componentsDirty_ = false;
    int buildDepth_ = 0;
    size_t liveComponents_ = 0;
    Ref<GameObject> prototypeHolder_;

    std::vector<SceneDefinition> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::vector<std::shared_ptr<SceneLoad>> sceneLoads_;
    int sceneLoadFrames_ = 3;
    bool sceneReplacedInStep_ = false;

    std::unique_ptr<SequenceRunner> sequences_;
    std::unique_ptr<TimerList> timers_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> postedRunning_;

    std::vector<ServiceEntry> services_;
    // A deque: a system may add systems while it runs, and growth must not move the running entry.
    std::deque<System> systems_;
    SystemId nextSystem_ = 1;
    std::vector<std::function<void(EngineCounters&)>> counterSources_;
    bool tearingDown_ = false;
    std::function<void(World&)> frameStartHook_;
};

}  // namespace sb
