// The analytics service the game's analytics adapter talks to: the service's settings (usage periods,
// build number, per-platform game and secret keys), start-up, progression events (a status and three
// hierarchy texts) and design events (a name), each with custom fields in a fixed order, and the
// connection to the advertising service's impressions. A world service
// (World::Service<IAnalyticsService>()); a world without one reports nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/World.h"

namespace sb {

class IAdService;

enum class ProgressionStatus { Start, Complete, Fail };

// A custom field's value: a whole number or a text.
using AnalyticsValue = std::variant<int64_t, std::string>;
struct AnalyticsField {
    std::string name;
    AnalyticsValue value;
    bool operator==(const AnalyticsField&) const = default;
};
// Custom fields in the order they are sent.
using AnalyticsFields = std::vector<AnalyticsField>;

struct AnalyticsPlatformKeys {
    std::string platform;   // "Android", "iOS", ...
    std::string gameKey;    // secret: never logged or stored in the clear
    std::string secretKey;  // secret: never logged or stored in the clear
};

struct AnalyticsServiceSettings {
    bool manualSessionHandling = true;  // false: the service opens and closes usage periods itself
    bool useBuildNumber = false;        // report the application's build number
    std::vector<AnalyticsPlatformKeys> platforms;

    // The index of the platform's entry, or -1.
    int PlatformIndex(std::string_view platform) const;
};

// The outcomes of a tracking-authorisation request.
enum class TrackingAuthorization { Authorized, Denied, NotDetermined, Restricted };

class IAnalyticsService : public EngineService {
public:
    // The settings the next Initialize uses.
    virtual AnalyticsServiceSettings& Settings() = 0;
    // Starts the service (once; later calls do nothing). Events sent before it are still recorded.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // Asks the device for tracking authorisation; the answer comes on the main thread.
    virtual void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) = 0;

    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view hierarchy1,
                                     std::string_view hierarchy2, std::string_view hierarchy3,
                                     const AnalyticsFields& fields, bool mergeFields) = 0;
    virtual void AddDesignEvent(std::string_view eventName, const AnalyticsFields& fields,
                                bool mergeFields) = 0;

    // Records an impression for every advert the advertising service puts on screen.
    virtual void SubscribeToAdImpressions(IAdService& ads) = 0;
};

}  // namespace sb
