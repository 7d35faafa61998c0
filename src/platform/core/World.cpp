#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/TimerList.h"

namespace sb {

World::World(std::unique_ptr<IClock> clock, uint64_t seed)
    : clock_(std::move(clock)),
      random_(std::make_unique<Random>(seed)),
      sequences_(std::make_unique<SequenceRunner>(time_)),
      timers_(std::make_unique<TimerList>(time_)) {
    lastClock_ = clock_->Now();
    objects_.reserve(256);
    components_.reserve(512);
}

World::~World() {
    tearingDown_ = true;
    sequences_->StopEverything();
    timers_->CancelAll();
    // Destroy every root (objects kept across scenes and prototypes too), with the usual callbacks.
    for (int guard = 0; guard < 8 && !objects_.empty(); ++guard) {
        std::vector<Ref<GameObject>> roots;
        for (auto& o : objects_)
            if (!o->GetTransform().Parent()) roots.emplace_back(o.get());
        DestroyNow(roots);
    }
    sequences_->StopEverything();
    timers_->CancelAll();
    // Services go last, in reverse order of installation (later ones may use earlier ones).
    while (!services_.empty())
        services_.pop_back();
}

Random& World::GetRandom() {
    return *random_;
}

// ---------------------------------------------------------------------------------------------------
// objects

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *go;
    go->worldIndex_ = objects_.size();
    go->sceneIndex_ = activeScene_;
    objects_.push_back(std::move(go));
    if (parent) {
        if (parent->Owner().isPrototype_) ref.isPrototype_ = true;
        ref.transform_.parent_ = parent;
        parent->children_.push_back(&ref.transform_);
        ref.activeInHierarchy_ = parent->Owner().activeInHierarchy_;
        ref.transform_.MarkDirty();
    }
    return ref;
}

GameObject& World::Spawn(const Template& tmpl, Transform* parent) {
    BuildScope scope(*this);
    GameObject& root = CreateObject(tmpl.Name(), parent);
    tmpl.Build(root);
    return root;
}

void World::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyPending_ || component.destroyed_) return;
    component.destroyPending_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

void World::KeepAcrossScenes(GameObject& object) {
    GameObject& root = object.transform_.Root().Owner();
    if (&root != &object)
        Log::Warning("KeepAcrossScenes: '" + object.Name() + "' is not a root; keeping its root");
    root.keepAcrossScenes_ = true;
}

GameObject& World::PrototypeHolder() {
    if (GameObject* h = prototypeHolder_.Get()) return *h;
    GameObject& h = CreateObject("[prototypes]");
    h.isPrototype_ = true;
    h.keepAcrossScenes_ = true;
    h.activeSelf_ = false;
    h.activeInHierarchy_ = false;
    prototypeHolder_ = Ref<GameObject>(&h);
    return h;
}

// ---------------------------------------------------------------------------------------------------
// life cycle

void World::RegisterComponent(Component& c) {
    ++liveComponents_;
    c.updateSlot_ = components_.size();
    components_.push_back(&c);
    if (buildDepth_ > 0) {
        wakeQueue_.emplace_back(&c);
    } else {
        Wake(c);
    }
}

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Wake everything built in the scope, in creation order. Waking may create more (outside a scope).
    std::vector<Ref<Component>> pending;
    pending.swap(wakeQueue_);
    for (auto& r : pending)
        if (Component* c = r.Get()) Wake(*c);
}

bool World::Dying(const GameObject& go) {
    for (const Transform* t = &go.transform_; t; t = t->parent_)
        if (t->owner_->destroyPending_) return true;
    return false;
}

void World::Wake(Component& c) {
    // A component that arrives on a dying object (added from a destroy callback, say) never wakes: it
    // would otherwise join registries that the destroy pass has already said goodbye to.
    if (c.destroyed_ || c.destroyPending_ || !c.owner_->ActiveInHierarchy() || Dying(*c.owner_)) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.live_ && !c.destroyPending_ && c.owner_->ActiveInHierarchy() && !Dying(*c.owner_))
        Enable(c);
}

void World::Enable(Component& c) {
    if (Dying(*c.owner_)) return;
    c.live_ = true;
    if (!c.started_) startQueue_.emplace_back(&c);
    c.OnEnable();
}

void World::Disable(Component& c) {
    c.live_ = false;
    c.OnDisable();
}

void World::ActivateSubtree(GameObject& go) {
    go.activeInHierarchy_ = true;
    // Components first (Awake, OnEnable), then the children that are active themselves.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (buildDepth_ > 0 && !c.awoken_) continue;  // woken when the build scope closes
        Wake(c);
        if (!go.activeInHierarchy_) return;  // a callback switched it off again; that walk settled it
    }
    SettleChildren(go, true);
}

void World::DeactivateSubtree(GameObject& go) {
    go.activeInHierarchy_ = false;
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        sequences_->StopAll(c);
        if (c.live_) Disable(c);
        if (go.activeInHierarchy_) return;  // a callback switched it on again; that walk settled it
    }
    SettleChildren(go, false);
}

void World::SettleChildren(GameObject& go, bool active) {
    // Callbacks below may re-parent children (shifting this list) or switch `go` itself. A switch of
    // `go` walks its subtree again, so this walk stops; a changed list is scanned again from the start
    // (children already settled are passed over), so no sibling is skipped.
    const auto& children = go.transform_.children_;
    for (size_t i = 0; i < children.size();) {
        if (go.activeInHierarchy_ != active) return;
        Transform* t = children[i];
        GameObject& child = t->Owner();
        const bool wanted = active && child.activeSelf_;
        if (child.activeInHierarchy_ == wanted) {
            ++i;
            continue;
        }
        if (wanted) {
            ActivateSubtree(child);
        } else {
            DeactivateSubtree(child);
        }
        i = i < children.size() && children[i] == t ? i + 1 : 0;
    }
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    // Components enabled during a Start get their Start next frame, before their first Update.
    std::vector<Ref<Component>> batch;
    batch.swap(startQueue_);
    for (auto& r : batch) {
        Component* c = r.Get();
        // A component disabled again before its first frame gets its Start on its next enable.
        if (!c || c->started_ || !c->live_ || c->destroyPending_) continue;
        c->started_ = true;
        c->Start();
    }
}

void World::RunUpdates(bool late) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->live_ || !c->started_ || c->destroyPending_ || c->owner_->destroyPending_) continue;
        if (late) {
            c->LateUpdate();
        } else {
            c->Update();
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// destruction

void World::ProcessDestroyQueue() {
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(*c);
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        DestroyNow(objs);
    }
    if (componentsDirty_) CompactComponents();
}

void World::CompactComponents() {
    size_t kept = 0;
    for (Component* c : components_)
        if (c) {
            c->updateSlot_ = kept;
            components_[kept++] = c;
        }
    components_.resize(kept);
    componentsDirty_ = false;
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    sequences_->StopAll(c);
    timers_->CancelOwnedBy(c);
    if (c.live_) Disable(c);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    GameObject& go = *c.owner_;
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    components_[c.updateSlot_] = nullptr;
    componentsDirty_ = true;
    --liveComponents_;
    if (it != go.components_.end()) go.components_.erase(it);
}

void World::DestroyNow(const std::vector<Ref<GameObject>>& roots) {
    // Collect the subtrees (pre-order) as weak handles: callbacks below may destroy or move objects. A
    // root inside another root's subtree is collected once.
    std::vector<Ref<GameObject>> nodes;
    std::vector<GameObject*> stack;
    for (const auto& r : roots) {
        GameObject* root = r.Get();
        if (!root || root->freeing_) continue;
        stack.push_back(root);
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (g->freeing_) continue;
            g->freeing_ = true;
            g->destroyPending_ = true;
            nodes.emplace_back(g);
            auto& ch = g->transform_.children_;
            for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                stack.push_back(&(*it)->Owner());
        }
    }
    if (nodes.empty()) return;
    // Sequences of the dying objects end first, in one pass over the runner. Their delayed calls are
    // dropped by the runner of delayed calls once the objects' lifelines end.
    sequences_->StopDying();
    for (auto& n : nodes)
        if (GameObject* g = n.Get())
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component& c = *g->components_[i];
                if (c.live_) Disable(c);
            }
    for (auto& n : nodes)
        if (GameObject* g = n.Get())
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component& c = *g->components_[i];
                if (c.awoken_ && !c.destroyed_) {
                    c.destroyed_ = true;
                    c.OnDestroy();
                }
                c.destroyed_ = true;
            }
    // Nothing on a dying object wakes or enables again, so every component is off by now; this sweep
    // keeps "no component is freed while enabled" true even so, for whatever a callback did.
    for (int round = 0; round < 8; ++round) {
        bool again = false;
        for (auto& n : nodes)
            if (GameObject* g = n.Get())
                for (size_t i = 0; i < g->components_.size(); ++i) {
                    Component& c = *g->components_[i];
                    if (c.live_) {
                        Disable(c);
                        again = true;
                    }
                    if (c.awoken_ && !c.destroyed_) {
                        c.destroyed_ = true;
                        c.OnDestroy();
                        again = true;
                    }
                    c.destroyed_ = true;
                }
        if (!again) break;
    }
    // Free children before parents.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (GameObject* g = it->Get()) FreeObject(*g);
}

void World::FreeObject(GameObject& go) {
    // Orphan any child that was moved under this object during the callbacks.
    while (!go.transform_.children_.empty()) {
        Transform* child = go.transform_.children_.back();
        child->parent_ = nullptr;
        go.transform_.children_.pop_back();
        Destroy(child->Owner());
    }
    go.transform_.DetachFromParent();
    // Every list that names a component finds it by its slot or through a weak handle: freeing is
    // constant work per component, so unloading a scene is linear in its size.
    for (auto& c : go.components_) {
        c->live_ = false;
        components_[c->updateSlot_] = nullptr;
        --liveComponents_;
    }
    if (!go.components_.empty()) componentsDirty_ = true;
    size_t index = go.worldIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
    owned.reset();
}

// ---------------------------------------------------------------------------------------------------
// scenes

void World::RegisterScene(SceneDefinition scene) {
    for (auto& s : scenes_)
        if (s.buildIndex == scene.buildIndex) {
            s = std::move(scene);
            return;
        }
    scenes_.push_back(std::move(scene));
}

void World::LoadScene(int buildIndex) {
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.buildIndex == buildIndex; });
    if (it == scenes_.end()) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    pendingScene_ = buildIndex;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoad>(buildIndex);
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.buildIndex == buildIndex; });
    if (it == scenes_.end()) {
        Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
        op->done_ = true;
        op->progress_ = 1;
        return op;
    }
    sceneLoads_.push_back(op);
    return op;
}

bool World::SceneLoadAdvancing() const {
    return !sceneLoads_.empty() && sceneLoads_.front()->progress_ < 0.9f;
}

bool World::SceneLoadHeld() const {
    return !sceneLoads_.empty() && sceneLoads_.front()->progress_ >= 0.9f &&
           !sceneLoads_.front()->allowActivation_;
}

double World::NextTimerClockTime() const {
    return lastClock_ + timers_->RealSecondsUntilNextDue();
}

void World::ReplaceScene(int buildIndex) {
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.buildIndex == buildIndex; });
    if (it == scenes_.end()) return;
    // Unload: every root that is not kept (prototypes are kept).
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (!o->transform_.Parent() && !o->keepAcrossScenes_) roots.emplace_back(o.get());
    DestroyNow(roots);
    ProcessDestroyQueue();
    activeScene_ = buildIndex;
    sceneReplacedInStep_ = true;
    auto build = it->build;  // the builder may register scenes
    BuildScope scope(*this);
    if (build) build(*this);
}

void World::ProcessScenes() {
    // Asynchronous loads, one at a time in request order.
    if (!sceneLoads_.empty()) {
        auto op = sceneLoads_.front();
        if (op->progress_ < 0.9f) {
            op->progress_ = std::min(0.9f, op->progress_ + 0.9f / float(sceneLoadFrames_));
        } else if (op->allowActivation_) {
            sceneLoads_.erase(sceneLoads_.begin());
            ReplaceScene(op->buildIndex_);
            op->progress_ = 1;
            op->done_ = true;
            op->completed_.Raise();
            return;
        }
    }
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        pendingScene_ = -1;
        ReplaceScene(index);
    }
}

// ---------------------------------------------------------------------------------------------------
// scheduling

void World::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Warning("SetTimeScale: refused a scale that is not a finite number; it stays " +
                     std::to_string(time_.timeScale));
        return;
    }
    time_.timeScale = scale < 0 ? 0 : scale;
}

TimerToken World::Delay(const Object* owner, float seconds, std::function<void()> fn, bool scaled) {
    return timers_->Add(owner, seconds, 0, false, scaled, std::move(fn));
}

TimerToken World::Repeat(const Object* owner, float delay, float interval, std::function<void()> fn,
                         bool scaled) {
    return timers_->Add(owner, delay, interval, true, scaled, std::move(fn));
}

void World::CancelTimer(TimerToken token) {
    timers_->Cancel(token);
}
void World::CancelTimers(const Object& owner) {
    timers_->CancelOwnedBy(owner);
}

void World::PostToMainThread(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

World::SystemId World::AddSystem(FramePhase phase, std::function<void(World&, float)> fn) {
    systems_.push_back(System{nextSystem_, phase, std::move(fn)});
    return nextSystem_++;
}

void World::RemoveSystem(SystemId id) {
    for (auto& s : systems_)
        if (s.id == id) s.removed = true;
}

void World::RunSystems(FramePhase phase, float dt) {
    const size_t count = systems_.size();
    for (size_t i = 0; i < count; ++i)
        if (!systems_[i].removed && systems_[i].phase == phase) systems_[i].fn(*this, dt);
}

// ---------------------------------------------------------------------------------------------------
// the frame

void World::Step() {
    if (frameStartHook_) frameStartHook_(*this);
    sceneReplacedInStep_ = false;
    // 1. time
    const double now = clock_->Now();
    double real = now - lastClock_;
    lastClock_ = now;
    if (real < 0) real = 0;
    const float unscaled = static_cast<float>(std::min<double>(real, time_.maximumDeltaTime));
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaled;
    time_.realtimeSinceStartup += real;
    ++time_.frameCount;

    // 2. callbacks from worker threads
    {
        std::lock_guard lock(postMutex_);
        postedRunning_.swap(posted_);
    }
    for (auto& fn : postedRunning_)
        fn();
    postedRunning_.clear();

    // 3..4
    RunSystems(FramePhase::Early, time_.deltaTime);
    fixedAccumulator_ += time_.deltaTime;
    for (int i = 0; i < 8 && fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime; ++i) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        RunSystems(FramePhase::Fixed, time_.fixedDeltaTime);
    }
    if (fixedAccumulator_ > time_.fixedDeltaTime) fixedAccumulator_ = 0;  // stalled: drop the backlog

    // 5..11
    RunStarts();
    RunUpdates(false);
    RunSystems(FramePhase::AfterUpdate, time_.deltaTime);
    sequences_->Resume();
    timers_->Run();
    RunUpdates(true);
    RunSystems(FramePhase::Late, time_.deltaTime);

    // 12..13
    ProcessDestroyQueue();
    ProcessScenes();
    std::erase_if(systems_, [](const System& s) { return s.removed; });
}

void World::StepFrames(int n, double dt) {
    auto* clock = dynamic_cast<VirtualClock*>(clock_.get());
    for (int i = 0; i < n; ++i) {
        if (clock) clock->Advance(dt);
        Step();
    }
}

void World::StepSeconds(double seconds, double dt) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    StepFrames(frames, dt);
}

EngineCounters World::Counters() const {
    EngineCounters c;
    c.liveObjects = static_cast<int64_t>(objects_.size());
    c.liveComponents = static_cast<int64_t>(liveComponents_);
    c.runningSequences = static_cast<int64_t>(sequences_->Count());
    c.pendingDelayedCalls = static_cast<int64_t>(timers_->Count());
    c.eventListeners = EventListenerCount::Value().load(std::memory_order_relaxed);
    for (auto& src : counterSources_)
        src(c);
    return c;
}

}  // namespace sb
