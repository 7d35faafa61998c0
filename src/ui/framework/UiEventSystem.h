// Input blocking for the world's UI: while any handler (a view in transition) is registered, the
// scene's input event system is switched off, so no touch reaches any UI; it comes back on when the
// last handler leaves. The same handler may block more than once (a hide started during a show) and
// unblocks one registration at a time. Handlers are held by weak handle: a destroyed view no longer
// counts, so a screen destroyed mid-animation (a scene load) cannot leave the UI blocked for good.
// A world service (Of(world)).
#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace sb {

class UiInputSystem;

class UiEventSystem final : public EngineService {
public:
    explicit UiEventSystem(World& world) : world_(world) {}
    // The world's input blocker, installed on first use.
    static UiEventSystem& Of(World& world);

    // Starts over with no handler and finds the scene's event system; logs a warning without one.
    void Initialize();
    // active = false: `handler` blocks (appended); true: one of its registrations ends. Afterwards the
    // event system is on exactly when no live handler is left.
    void SetActive(bool active, const Object& handler);
    // Ends every registration of `handler` (a view being destroyed).
    void ReleaseAll(const Object& handler);

    size_t HandlerCount() const;
    bool IsBlocked() const { return HandlerCount() > 0; }
    // The event system being switched (found again when the one found before has been destroyed).
    UiInputSystem* EventSystem();

private:
    void Apply();

    World& world_;
    std::vector<Ref<const Object>> handlers_;
    Ref<UiInputSystem> eventSystem_;
};

}  // namespace sb
