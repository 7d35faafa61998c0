// Whether an advert of a kind is loaded and ready to show.
#pragma once
#include "toolkit/AdTypes.h"

namespace sb {

class IAdAvaliability {
public:
    virtual ~IAdAvaliability() = default;
    virtual bool IsAdAvaliable(AdTypes type) = 0;
};

}  // namespace sb
