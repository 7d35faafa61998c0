// A scene component keeping idle instances of a pooled component type T (particle systems, ...) by a
// string key, each key a first-in-first-out queue: the oldest idle instance is handed out first. The
// pool holds weak handles only; the instances are ordinary scene objects owned by the world, so an
// instance destroyed while idle (with its scene, or by anyone) simply drops out of its queue.
//
// Steady use allocates nothing: keys are looked up without building strings, and a queue's buffer
// only grows (when more instances of a key are idle at once than ever before).
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "services/PendingDestroy.h"
#include "services/RingQueue.h"

namespace sb {

template <class T>
class PoolSystem : public Component {
public:
    // The oldest idle instance under `key`, taken out of its queue; nullptr when the key has no queue
    // or nothing idle. Valid this frame; keep a Ref to hold it longer.
    T* GetIntanceFromPool(std::string_view key) {
        auto it = _pool.find(key);
        if (it == _pool.end()) return nullptr;
        while (!it->second.Empty()) {
            Ref<T> ref = it->second.Pop();
            T* instance = ref.Get();
            if (instance && !IsBeingDestroyed(instance->Owner())) return instance;
        }
        return nullptr;
    }

    // A new copy of `prefab` as a root object of the scene, and its T (which must sit on the copy's
    // root). A template without one is a content error: logged, the copy destroyed, nullptr returned.
    T* CreateInstance(const Template& prefab) {
        GameObject& root = GetWorld().Spawn(prefab);
        if (T* instance = root.Find<T>()) return instance;
        Log::Error("PoolSystem: template '" + prefab.Name() + "' has no " + std::string(PooledTypeName()) +
                   " on its root");
        GetWorld().Destroy(root);
        return nullptr;
    }

    // Appends `instance` to the queue of `key` (the queue is made on first use).
    void ReturnInstanceToPool(std::string_view key, T& instance) {
        auto it = _pool.find(key);
        if (it == _pool.end()) it = _pool.emplace(std::string(key), RingQueue<Ref<T>>{}).first;
        it->second.Push(Ref<T>(instance));
    }

    // Idle instances under `key` that are still alive (diagnostics and tests).
    int IdleCount(std::string_view key) const {
        auto it = _pool.find(key);
        if (it == _pool.end()) return 0;
        int n = 0;
        for (size_t i = 0; i < it->second.Size(); ++i)
            if (const T* t = it->second[i].Get(); t && !IsBeingDestroyed(t->Owner())) ++n;
        return n;
    }
    // True when `instance` waits idle under `key`.
    bool IsIdle(std::string_view key, const T& instance) const {
        auto it = _pool.find(key);
        if (it == _pool.end()) return false;
        for (size_t i = 0; i < it->second.Size(); ++i)
            if (it->second[i].Get() == &instance) return true;
        return false;
    }

    std::string_view TypeName() const override { return "PoolSystem"; }

protected:
    virtual std::string_view PooledTypeName() const { return "pooled component"; }

private:
    std::map<std::string, RingQueue<Ref<T>>, std::less<>> _pool;
};

}  // namespace sb
