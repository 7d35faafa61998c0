// Which implementation serves each service interface of the toolkit. Adverts: the advertising SDK's
// adapters when the settings have adverts on, else the dummy that grants rewards at once. A component
// offered as `possibleImplementation` is used (borrowed, not owned) when it implements the interface.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "toolkit/IAnalytics.h"
#include "toolkit/IDesignEvent.h"
#include "toolkit/IInterstial.h"
#include "toolkit/IRateUs.h"
#include "toolkit/IRewardedAd.h"
#include "toolkit/ISDKInit.h"
#include "toolkit/ISubscription.h"
#include "toolkit/Implementation.h"
#include "toolkit/RemoteConfigsHandler.h"

namespace sb {

class ImplementationsFactory {
public:
    // The advertising start-up first (only with adverts on), then attribution, then analytics.
    static std::vector<std::unique_ptr<ISDKInit>> CreateSDKinits(World& world);
    static Implementation<IInterstial> CreateInterstitialImplementation(World& world,
                                                                        Component* possibleImplementation);
    static Implementation<IRewardedAd> CreateRewardedImplementation(World& world,
                                                                    Component* possibleImplementation);
    static Implementation<IAnalytics> CreateAnalyticEventsImplementation(World& world,
                                                                         Component* possibleImplementation);
    // Writes "Done" to the engine log when it takes the offered component.
    static Implementation<IDesignEvent> CreateDesignEventsImplementation(World& world,
                                                                         Component* possibleImplementation);
    static std::unique_ptr<ISubscription> CreateSubscriptionImplementation(World& world);
    static std::unique_ptr<IRateUs> CreateRateUsImplementation(World& world);
    static std::unique_ptr<RemoteConfigsHandler> GetRemoteConfigHandler(World& world);
};

}  // namespace sb
