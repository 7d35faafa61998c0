/*
 * Runs posted work and hands each resulting completion to whoever calls PumpCompletions. In Thread
 * mode one background thread takes work in order; in Inline mode the pump runs it itself. The
 * mutex guards the queues and the running count, but is released while work or completions run.
 */
#include "platform/assets/AssetWorker.h"

namespace sb {

AssetWorker::~AssetWorker() {
    {
        // Set under the lock so the thread can't miss the wake-up between testing stop_ and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AssetWorker::Post(Work work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
        // The thread starts with the first Post, so an unused worker never creates one.
        if (mode_ == Mode::Thread && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void AssetWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !work_.empty(); });
        // Stop wins over queued work: whatever is still in work_ is never run.
        if (stop_) return;
        Work work = std::move(work_.front());
        work_.pop_front();
        // Counted before unlocking, so WaitIdle doesn't see an empty queue as idle while this item
        // runs.
        ++running_;
        lock.unlock();
        Completion completion = work ? work() : Completion{};
        work = nullptr;  // released here, on this thread, before the lock is taken again
        lock.lock();
        --running_;
        if (completion) done_.push_back(std::move(completion));
        if (work_.empty() && running_ == 0) idle_.notify_all();
    }
}

void AssetWorker::RunQueuedWorkInline() {
    for (;;) {
        Work work;
        {
            std::lock_guard lock(mutex_);
            if (work_.empty()) return;
            work = std::move(work_.front());
            work_.pop_front();
        }
        Completion completion = work ? work() : Completion{};
        if (completion) {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(completion));
        }
    }
}

size_t AssetWorker::PumpCompletions() {
    if (mode_ == Mode::Inline) RunQueuedWorkInline();
    // Only what is ready now: completions that queue more loads see theirs delivered next pump.
    std::vector<Completion> ready;
    {
        std::lock_guard lock(mutex_);
        if (done_.empty()) return 0;
        ready.swap(done_);
    }
    // Called without the lock, since a completion may call Post, which takes it.
    for (auto& c : ready)
        c();
    return ready.size();
}

bool AssetWorker::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (mode_ == Mode::Inline) return work_.empty();
    // Idle ignores done_: completions may still await a pump, though Pending counts them.
    return idle_.wait_for(lock, timeout, [this] { return work_.empty() && running_ == 0; });
}

size_t AssetWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return work_.size() + running_ + done_.size();
}

}  // namespace sb
