// The loading thread of the asset system: runs file reads, parsing and decoding off the main thread and
// hands back completions that the main thread runs in PumpCompletions(), once per frame.
//
// Work and the completion it returns cross threads, so they must capture only thread-safe values
// (paths, parsed records in shared_ptr); callbacks and their guards stay on the main thread with the
// caller (see AssetDatabase). In Inline mode no thread is started: queued work runs at the start of the
// next pump, on the main thread, which keeps headless runs deterministic frame for frame.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sb {

class AssetWorker {
public:
    enum class Mode { Thread, Inline };
    using Completion = std::function<void()>;
    using Work = std::function<Completion()>;

    explicit AssetWorker(Mode mode = Mode::Thread) : mode_(mode) {}
    // Stops the thread after the work in progress; queued work and undelivered completions are dropped.
    ~AssetWorker();
    AssetWorker(const AssetWorker&) = delete;
    AssetWorker& operator=(const AssetWorker&) = delete;

    Mode GetMode() const { return mode_; }
    // Queues work; the thread is started on first use.
    void Post(Work work);
    // Main thread: runs (in Inline mode first does) what is ready. Returns the number of completions run.
    // Allocates nothing when there is nothing to do, so an idle frame stays allocation-free.
    size_t PumpCompletions();
    // Blocks until no work is queued or running, or the timeout passes; returns true when idle.
    // Completions still wait for the next pump.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Work queued or running, plus completions not yet pumped.
    size_t Pending() const;

private:
    void Run();
    void RunQueuedWorkInline();

    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Work> work_;
    std::vector<Completion> done_;
    size_t running_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sb
