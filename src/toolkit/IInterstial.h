// Shows interstitial adverts. `placementID` is free text passed through to the advertising SDK for
// reporting ("NEXT_STAGE", "SHOP_CLOSE", ...). Nothing is called back.
#pragma once
#include <string_view>

namespace sb {

class IInterstial {
public:
    virtual ~IInterstial() = default;
    virtual void ShowInterstitial(std::string_view placementID) = 0;
};

}  // namespace sb
