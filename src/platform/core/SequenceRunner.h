// Runs the world's sequences: resumes each once per frame, in the order they were started, and ends
// those whose owner is gone or inactive. Owned by the World.
//
// Sequences run inside one another (a sequence starting a sequence runs it at once up to its first
// wait). A sequence that is stopped while it runs, at any depth of that nesting (by itself, by a sequence
// it started, or by its object being deactivated), is never destroyed under its own feet: it is marked
// and ends at its next wait, without being resumed again.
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
    // Ends every sequence whose owner is gone or whose object is being destroyed (one pass).
    void StopDying();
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
    bool IsRunning(Sequence::Handle h) const;
    // Ends the sequence now, or marks it to end at its next wait when it is running.
    void Stop(Entry& e);
    void Finish(Entry& e);
    void Compact();

    const FrameTime& time_;
    std::vector<Entry> entries_;
    std::vector<Sequence::Handle> running_;  // the sequences running now, outermost first
    bool dirty_ = false;
};

}  // namespace sb
