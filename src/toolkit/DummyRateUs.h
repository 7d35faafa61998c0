// The rate-us prompt of this program (IRateUs): there is no store to rate in, so it only logs.
#pragma once
#include "platform/core/World.h"
#include "toolkit/IRateUs.h"

namespace sb {

class DummyRateUs final : public IRateUs {
public:
    explicit DummyRateUs(World&) {}
    void ShowRateUS() override;
};

}  // namespace sb
