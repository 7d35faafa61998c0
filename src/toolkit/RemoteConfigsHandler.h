// The source of remote values for the toolkit's remotely tuned parts (the advert limiter). Used as-is
// it serves no values: every lookup is logged and answers empty text, so callers keep their own
// values. GameAnalyticsRemoteConfig serves the analytics SDK's values.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace sb {

class RemoteConfigsHandler {
public:
    using UpdateAction = std::function<void()>;

    RemoteConfigsHandler() = default;
    virtual ~RemoteConfigsHandler() = default;
    RemoteConfigsHandler(const RemoteConfigsHandler&) = delete;
    RemoteConfigsHandler& operator=(const RemoteConfigsHandler&) = delete;

    // Adds a listener told when remote values have changed; the token takes it back.
    virtual ListenerToken RegisterUpdate(UpdateAction action);
    void UnregisterUpdate(ListenerToken token) { _OnConfigUpdated.Remove(token); }
    // The value for `key` as text (the base: logs the lookup and answers empty text).
    virtual std::string GetValue(std::string_view key, std::string_view defaultValue);

protected:
    virtual void LogValues(std::string_view key, std::string_view defaultValue);
    // Calls every update listener in registration order.
    void InvokeConfigUpdate() { _OnConfigUpdated.Raise(); }

    Event<> _OnConfigUpdated;
};

}  // namespace sb
