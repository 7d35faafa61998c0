// Runs the world's sequences: resumes each once per frame, in the order they were started, and ends
// those whose owner is gone or inactive. Owned by the World.
#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace sb {

class Component;
struct FrameTime;

class SequenceRunner {
public:
    explicit SequenceRunner(const FrameTime& time) : time_(time) {}
    ~SequenceRunner();

    // Runs the sequence up to its first wait, then keeps it. `owner` may be null (a world-owned task).
    SequenceHandle Start(Component* owner, Sequence sequence);
    void StopAll(const Component& owner);
    void StopEverything();
    // Resumes every sequence whose wait is over (frame loop step 8).
    void Resume();
    size_t Count() const;
    const FrameTime& Time() const { return time_; }

private:
    struct Entry {
        Sequence::Handle handle;
        Ref<Component> owner;
        bool ownerless = false;
        bool stopped = false;
    };
    bool Ready(Sequence::promise_type& p) const;
    bool OwnerLive(const Entry& e) const;
    // Runs the coroutine until its next wait; returns false when it finished or must end.
    bool Run(Entry& e);
    void Finish(Entry& e);
    void Compact();

    const FrameTime& time_;
    std::vector<Entry> entries_;
    Sequence::Handle running_{};
    bool dirty_ = false;
};

}  // namespace sb
