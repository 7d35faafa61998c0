// Remote configuration as the game sees it: text values by key with a default, the A/B-testing
// identifiers, and a notification when the values have changed. A world service installed under this
// type (World::Service<IRemoteConfigService>()); a world without one has no remote values.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace sb {

class IRemoteConfigService : public EngineService {
public:
    // The value for `key` as text, or `defaultValue` when there is none.
    virtual std::string GetRemoteConfigValue(std::string_view key, std::string_view defaultValue) = 0;
    virtual std::string ABTestingId() = 0;
    virtual std::string ABTestingVariantId() = 0;

    // Raised on the main thread when the values have changed.
    Event<> OnRemoteConfigUpdated;
};

}  // namespace sb
