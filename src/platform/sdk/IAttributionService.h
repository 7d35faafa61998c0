// The attribution service (which campaign brought the player): start-up with a developer key and an
// application identifier, then start. A world service (World::Service<IAttributionService>()).
#pragma once
#include <string_view>

#include "platform/core/World.h"

namespace sb {

class IAttributionService : public EngineService {
public:
    // The developer key is a secret: services never log or show it.
    virtual void InitSdk(std::string_view developerKey, std::string_view appId) = 0;
    virtual void StartSdk() = 0;
    virtual void SetIsDebug(bool debug) = 0;
    virtual bool IsStarted() const = 0;
};

}  // namespace sb
