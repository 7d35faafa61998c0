// The caller's view of one asynchronous load: whether it has completed and whether it succeeded.
// Completion is marked on the main thread, in the pump that delivers the callback (also when the
// callback itself was dropped because its owner was gone). Main thread only.
#pragma once
#include <memory>

namespace sb {

class AssetLoadHandle {
public:
    struct State {
        bool done = false;
        bool succeeded = false;
    };

    AssetLoadHandle() = default;
    explicit AssetLoadHandle(std::shared_ptr<const State> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    bool Succeeded() const { return state_ && state_->succeeded; }

private:
    std::shared_ptr<const State> state_;
};

}  // namespace sb
