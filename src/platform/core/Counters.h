// Engine-wide diagnostic counters for tests and soak runs (live objects, components, sequences,
// delayed calls, event listeners, tweens). Read-only for the game; each subsystem keeps its own figure.
#pragma once
#include <atomic>
#include <cstdint>

namespace sb {

struct EngineCounters {
    int64_t liveObjects = 0;
    int64_t liveComponents = 0;
    int64_t runningSequences = 0;
    int64_t pendingDelayedCalls = 0;
    int64_t eventListeners = 0;
    int64_t liveTweens = 0;
};

// Event lists are plain values that do not know the world they live in, so their listener count is the
// one process-wide diagnostic figure; it is never read by game logic.
struct EventListenerCount {
    static std::atomic<int64_t>& Value() {
        static std::atomic<int64_t> v{0};
        return v;
    }
};

}  // namespace sb
