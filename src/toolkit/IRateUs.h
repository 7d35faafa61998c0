// Shows the rate-us prompt.
#pragma once

namespace sb {

class IRateUs {
public:
    virtual ~IRateUs() = default;
    virtual void ShowRateUS() = 0;
};

}  // namespace sb
