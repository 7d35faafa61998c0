// Remote configuration as the game sees it: text values by key with a default, the A/B-testing
// identifiers, and a notification when the values have changed. A world service
// (World::Service<IRemoteConfigService>()); a world without one has no remote values.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace sb {

class IRemoteConfigService : public EngineService {
public:
    // The value for `key` as text, or `defaultValue` when there is none.
    virtual std::string GetValue(std::string_view key, std::string_view defaultValue) const = 0;
    virtual std::string ABTestingId() const = 0;
    virtual std::string ABTestingVariantId() const = 0;

    // Raised on the main thread when the values have changed.
    Event<>& OnUpdated() { return onUpdated_; }

private:
    Event<> onUpdated_;
};

}  // namespace sb
