// The analytics SDK's remote configuration as the toolkit reads it: text values by key with a default,
// a notification when new values have arrived, and the A/B-testing identifiers. A world service
// installed by whoever provides the analytics SDK, under this type:
//   world.InstallService<RemoteConfigSource>(std::make_unique<MySource>());
// Without one the toolkit's remote-configuration handler serves every default.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace sb {

class RemoteConfigSource : public EngineService {
public:
    // The value for `key` as text; `defaultValue` when the source holds none.
    virtual std::string GetRemoteConfigValue(std::string_view key, std::string_view defaultValue) = 0;
    virtual std::string ABTestingId() = 0;
    virtual std::string ABTestingVariantId() = 0;

    // Raised (main thread) when new remote values are available.
    Event<> OnRemoteConfigUpdated;
};

}  // namespace sb
