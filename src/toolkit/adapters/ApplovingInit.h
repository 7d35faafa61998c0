// PLACEHOLDER until the adapters land: the advertising SDK's start-up. Adds the nine advert events
// (six two-argument, three three-argument) and reads the SDK key; the banner does nothing.
#pragma once
#include "platform/core/World.h"
#include "toolkit/IBannerAd.h"
#include "toolkit/ISDKInit.h"

namespace sb {

class ApplovingInit final : public ISDKInit, public IBannerAd {
public:
    explicit ApplovingInit(World& world) : world_(world) {}
    void Initilize() override;
    void ShowBanner() override {}
    void HideBanner() override {}

private:
    World& world_;
};

}  // namespace sb
