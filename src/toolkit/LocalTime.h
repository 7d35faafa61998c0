// The device's clock as the advert limiter reads it: seconds with their fractions, so cool-downs
// measured in whole seconds drop the fraction the way the limiter's rules say. The system clock on
// devices; tests move a manual one.
#pragma once
#include <chrono>

namespace sb {

class ILocalTime {
public:
    virtual ~ILocalTime() = default;
    // Seconds since some fixed moment; only differences are used.
    virtual double NowSeconds() const = 0;
};

class SystemLocalTime final : public ILocalTime {
public:
    double NowSeconds() const override {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
};

class ManualLocalTime final : public ILocalTime {
public:
    double NowSeconds() const override { return now_; }
    void Set(double seconds) { now_ = seconds; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 1'000'000.0;
};

}  // namespace sb
