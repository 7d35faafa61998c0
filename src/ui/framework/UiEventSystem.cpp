/*
 * Switches the scene's input system off and on from a list of blocking handlers. SetActive and
 * ReleaseAll edit the list, and Apply then derives the on or off state from whether it is empty.
 */
#include "ui/framework/UiEventSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/UiInputSystem.h"

namespace sb {

UiEventSystem& UiEventSystem::Of(World& world) {
    if (auto* s = world.Service<UiEventSystem>()) return *s;
    return world.InstallService(std::make_unique<UiEventSystem>(world));
}

void UiEventSystem::Initialize() {
    handlers_.clear();
    eventSystem_ = Ref<UiInputSystem>(world_.FindFirst<UiInputSystem>());
    if (!eventSystem_) Log::Warning("[Module.Ui] EventSystem was not found on the scene.");
}

UiInputSystem* UiEventSystem::EventSystem() {
    // The event system found at start-up may belong to a scene that has been unloaded since; the scene
    // that replaced it brings its own.
    if (!eventSystem_) eventSystem_ = Ref<UiInputSystem>(world_.FindFirst<UiInputSystem>());
    return eventSystem_.Get();
}

void UiEventSystem::SetActive(bool active, const Object& handler) {
    // Destroyed handlers go first, since Apply tests the list for emptiness and a dead entry would
    // keep input off.
    std::erase_if(handlers_, [](const Ref<const Object>& h) { return !h; });
    if (!active) {
        // Duplicates are intended: a view that blocks twice has two entries, and input returns
        // after its second release.
        handlers_.emplace_back(&handler);
    } else {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [&](const Ref<const Object>& h) { return h.Get() == &handler; });
        // A release without a matching block changes nothing in the list.
        if (it != handlers_.end()) handlers_.erase(it);
    }
    Apply();
}

void UiEventSystem::ReleaseAll(const Object& handler) {
    // The count also drops when dead entries are removed, so input can come back even if this
    // handler held no block.
    const size_t before = handlers_.size();
    std::erase_if(handlers_, [&](const Ref<const Object>& h) { return !h || h.Get() == &handler; });
    if (handlers_.size() != before) Apply();
}

size_t UiEventSystem::HandlerCount() const {
    return static_cast<size_t>(std::count_if(handlers_.begin(), handlers_.end(),
                                             [](const Ref<const Object>& h) { return bool(h); }));
}

// Relies on the callers having removed dead handlers. Without an input system the list is still
// kept and takes effect at the next call that finds one.
void UiEventSystem::Apply() {
    if (UiInputSystem* system = EventSystem()) system->SetEnabled(handlers_.empty());
}

}  // namespace sb
