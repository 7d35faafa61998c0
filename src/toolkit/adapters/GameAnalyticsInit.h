// PLACEHOLDER until the adapters land: the analytics SDK's start-up: reads its two keys.
#pragma once
#include "platform/core/World.h"
#include "toolkit/ISDKInit.h"

namespace sb {

class GameAnalyticsInit final : public ISDKInit {
public:
    explicit GameAnalyticsInit(World& world) : world_(world) {}
    void Initilize() override;

private:
    World& world_;
};

}  // namespace sb
