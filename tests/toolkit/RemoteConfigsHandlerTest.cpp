// The base remote-configuration handler serves no values: each lookup is logged and answers empty
// text, so a limiter built on it keeps the settings' values; update listeners run in order.
#include <gtest/gtest.h>

#include "toolkit/AdsLimiter.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/RemoteConfigsHandler.h"
#include "toolkit/ToolkitFixture.h"

namespace sb::testing {
namespace {

class Announcing final : public RemoteConfigsHandler {
public:
    void Announce() { InvokeConfigUpdate(); }
};

class RemoteConfigsHandlerTest : public ToolkitFixture {};

TEST_F(RemoteConfigsHandlerTest, ServesNothingAndTheLimiterKeepsTheSettings) {
    SetAds("interstitialCD_aInter", 12);
    Install();
    Announcing handler;
    EXPECT_EQ(handler.GetValue("inters_cd", "30"), "");
    EXPECT_TRUE(log_.Contains(
        LogLevel::Info,
        "[TarnGames] DummyRemoteConfig Handler tried to get name = inters_cd with defaul value = 30"));
    for (const char* name : {"InterstitialHiden", "RewardedHiden", "Start"})
        EventsObserver::Instance(world()).AddEvent(name);
    AdsLimiter limiter(world(), handler, std::make_shared<ManualLocalTime>());
    EXPECT_EQ(limiter.interstitialCD_aInter(), 12);

    std::vector<int> order;
    handler.RegisterUpdate([&] { order.push_back(1); });
    ListenerToken second = handler.RegisterUpdate([&] { order.push_back(2); });
    handler.Announce();
    handler.UnregisterUpdate(second);
    handler.Announce();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}

}  // namespace
}  // namespace sb::testing
