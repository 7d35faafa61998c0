// Base of every behaviour attached to a GameObject. Life cycle, each a virtual the engine calls on the
// main thread:
//   1. Awake      once, when the component exists on an object that is active in the hierarchy
//                 (for a template or scene: after the whole hierarchy is built)
//   2. OnEnable   each time it becomes enabled and active in the hierarchy
//   3. Start      once, before its first Update
//   4. Update     every frame while enabled and active
//   5. LateUpdate every frame, after every Update, sequence and delayed call of the frame
//   6. OnDisable  each time it stops being enabled and active (also before destruction)
//   7. OnDestroy  once, at the end of the frame in which it (or its object) was destroyed
// Contact callbacks (OnContactEnter, OnTriggerEnter) arrive from the physics step.
#pragma once
#include <functional>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace sb {

class GameObject;
class Transform;
class World;
struct Contact;
struct FrameTime;

using TimerToken = uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const FrameTime& Time() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyPending() const { return destroyPending_; }

    // Sequences owned by this component.
    SequenceHandle StartSequence(Sequence sequence);
    void StopAllSequences();

    // Calls `fn` after `delay` game seconds (scaled), unless this component is gone by then.
    TimerToken Invoke(std::function<void()> fn, float delay);
    // Calls `fn` every `interval` game seconds after a first `delay`, while this component lives.
    TimerToken InvokeRepeating(std::function<void()> fn, float delay, float interval);
    void CancelInvoke(TimerToken token);
    void CancelAllInvokes();

    // Member-function forms of the delayed calls: Invoke(&GameManager::ShowWinScreen, 2.0f).
    template <class T>
    TimerToken Invoke(void (T::*method)(), float delay) {
        T* self = static_cast<T*>(this);
        return Invoke([self, method] { (self->*method)(); }, delay);
    }
    template <class T>
    TimerToken InvokeRepeating(void (T::*method)(), float delay, float interval) {
        T* self = static_cast<T*>(this);
        return InvokeRepeating([self, method] { (self->*method)(); }, delay, interval);
    }

    virtual std::string_view TypeName() const { return "Component"; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics contacts (solid colliders) and trigger overlaps, entered this step.
    virtual void OnContactEnter(const Contact&) {}
    virtual void OnTriggerEnter(const Contact&) {}

private:
    friend class GameObject;
    friend class World;
    friend class SequenceRunner;
    GameObject* owner_ = nullptr;  // the owning object; outlives its components
    size_t updateSlot_ = 0;        // position in the world's update list
    uint32_t sequences_ = 0;       // running sequences this component owns
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has been called and OnDisable not yet
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

}  // namespace sb
