// Start-up of the attribution service (an ISDKInit, run by the toolkit's start-up): reads "AF_SdkKey"
// from the key store (an empty one stops here with an error), sets the service up with it and an empty
// application identifier, starts it and switches its debug logging on.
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
