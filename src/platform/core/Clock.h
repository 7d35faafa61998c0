// The one clock the engine reads: real on the desktop, virtual (stepped by the backend or a test) when
// headless, so every timing in tests is deterministic.
#pragma once
#include <chrono>

namespace sb {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since the clock started.
    virtual double Now() const = 0;
};

class RealClock final : public IClock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

class VirtualClock final : public IClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds > 0 ? seconds : 0; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

}  // namespace sb
