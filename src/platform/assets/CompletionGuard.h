// Tells an asynchronous load whether its completion is still wanted when it arrives on the main thread.
// A callback whose owner is gone is dropped, never called. Built from a weak_ptr to the owner (any
// type), or from a "still wanted" predicate that the engine layer writes over its own weak handles.
// The guard is kept and tested on the main thread only, so it may hold main-thread-only handles.
#pragma once
#include <functional>
#include <memory>

namespace sb {

class CompletionGuard {
public:
    // A completion that is always delivered (the owner outlives the asset system).
    static CompletionGuard Always() {
        return CompletionGuard(std::function<bool()>([] { return true; }));
    }

    template <class T>
    CompletionGuard(std::weak_ptr<T> owner)
        : wanted_([w = std::weak_ptr<const void>(std::move(owner))] { return !w.expired(); }) {}
    template <class T>
    CompletionGuard(const std::shared_ptr<T>& owner) : CompletionGuard(std::weak_ptr<T>(owner)) {}
    explicit CompletionGuard(std::function<bool()> stillWanted) : wanted_(std::move(stillWanted)) {}

    bool Wanted() const { return wanted_ && wanted_(); }

private:
    std::function<bool()> wanted_;
};

}  // namespace sb
