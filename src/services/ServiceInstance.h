// The registered instance of a scene service in its world, under the older-wins rule the effect and
// sound services follow: the first instance created stays, a newcomer destroys its own object. A world
// service per service type holding a weak handle, so the registration ends by itself when the
// instance is destroyed (a reloaded scene registers its new one).
#pragma once
#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "services/PendingDestroy.h"

namespace sb {

template <class T>
class ServiceInstance final : public EngineService {
public:
    static ServiceInstance& Of(World& world) {
        if (auto* slot = world.Service<ServiceInstance>()) return *slot;
        return world.InstallService(std::make_unique<ServiceInstance>());
    }

    // The registered instance, or nullptr when there is none or it is being destroyed this frame.
    T* Get() const {
        T* t = instance_.Get();
        return t && !t->IsDestroyPending() && !IsBeingDestroyed(t->Owner()) ? t : nullptr;
    }

    // At a candidate's creation: registers it when no live instance exists and returns true; otherwise
    // destroys the candidate's object, keeps the old instance and returns false.
    bool Register(T& candidate) {
        T* current = Get();
        if (current && current != &candidate) {
            candidate.GetWorld().Destroy(candidate.Owner());
            return false;
        }
        instance_ = Ref<T>(candidate);
        return true;
    }

private:
    Ref<T> instance_;
};

}  // namespace sb
