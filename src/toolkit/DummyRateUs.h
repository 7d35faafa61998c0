// PLACEHOLDER until the adapters land: the rate-us prompt (does nothing).
#pragma once
#include "platform/core/World.h"
#include "toolkit/IRateUs.h"

namespace sb {

class DummyRateUs final : public IRateUs {
public:
    explicit DummyRateUs(World&) {}
    void ShowRateUS() override {}
};

}  // namespace sb
