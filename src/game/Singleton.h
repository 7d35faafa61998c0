// Scene-singleton base of the game's managers: one static Instance per manager type. A newly created
// instance destroys the previously registered component (only the component, not its object) and takes
// its place, so the newest instance always wins. Nothing clears Instance when its component is
// destroyed; the weak handle simply reads as none from then on.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sb {

template <class T>
class Singleton : public Component {
public:
    // The registered instance, or nullptr when there is none (or it has been destroyed).
    static T* Instance() { return instance_.Get(); }

protected:
    // The creation step; a derived manager overrides Awake, calls this first, then does its own start-up.
    void Awake() override {
        if (T* older = instance_.Get(); older && older != this) older->GetWorld().Destroy(*older);
        instance_ = Ref<T>(static_cast<T*>(this));
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace sb
