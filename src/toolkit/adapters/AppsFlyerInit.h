// PLACEHOLDER until the adapters land: the attribution SDK's start-up: reads its key.
#pragma once
#include "platform/core/World.h"
#include "toolkit/ISDKInit.h"

namespace sb {

class AppsFlyerInit final : public ISDKInit {
public:
    explicit AppsFlyerInit(World& world) : world_(world) {}
    void Initilize() override;

private:
    World& world_;
};

}  // namespace sb
