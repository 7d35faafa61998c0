// Remote values from the analytics SDK's remote configuration: the SDK's text or the default, the
// lookup logged, the SDK's update notification passed on (the limiter rereads), and no SDK at all.
#include <gtest/gtest.h>

#include <map>

#include "toolkit/AdsLimiter.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/GameAnalyticsRemoteConfig.h"
#include "toolkit/RemoteConfigSource.h"
#include "toolkit/ToolkitFixture.h"

namespace sb::testing {
namespace {

// Checks a handler that answers lookups from a source installed as a world service, with an
// in-memory map playing the SDK. The tests keep a reference to that source after its ownership
// moves into the world, so they can change its values and raise its update event while the handler
// is alive or gone. The source is installed before the handler is made, because the ids are
// expected in the log straight after construction.
class FakeSource final : public RemoteConfigSource {
public:
    std::string GetRemoteConfigValue(std::string_view key, std::string_view defaultValue) override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::string(defaultValue) : it->second;
    }
    std::string ABTestingId() override { return "ab-7"; }
    std::string ABTestingVariantId() override { return "variant-2"; }
    std::map<std::string, std::string> values;
};

class GameAnalyticsRemoteConfigTest : public ToolkitFixture {};

TEST_F(GameAnalyticsRemoteConfigTest, ServesTheSdkValuesAndPassesItsUpdatesOn) {
    Install();
    auto owned = std::make_unique<FakeSource>();
    // Taken before the move empties `owned`; the object keeps its address and now lives as long as
    // the world holds it.
    FakeSource& source = *owned;
    world().InstallService<RemoteConfigSource>(std::move(owned));
    source.values = {{"inters_cd", "45"}};

    GameAnalyticsRemoteConfig handler(world());
    EXPECT_TRUE(log_.Contains(LogLevel::Info,
                              "[TarnGames]  GA ABTesting_Id: ab-7GA ABTesting_Variant_Id: variant-2"));
    EXPECT_EQ(handler.GetValue("inters_cd", "30"), "45");
    EXPECT_EQ(handler.GetValue("inters_level", "2"), "2") << "the default when the SDK holds no value";
    EXPECT_TRUE(log_.Contains(
        LogLevel::Info,
        "[TarnGames] GA_RemoteConfig Handler tried to get name = inters_level with defaul value = 2"));
    EXPECT_FALSE(log_.Contains("DummyRemoteConfig")) << "the base lookup logs through this handler";

    // The limiter listens to events on this bus, and a listener needs its event to exist, so these
    // are added before the limiter is made.
    for (const char* name : {"InterstitialHiden", "RewardedHiden", "Start"})
        EventsObserver::Instance(world()).AddEvent(name);
    AdsLimiter limiter(world(), handler, std::make_shared<ManualLocalTime>());
    EXPECT_EQ(limiter.interstitialCD_aInter(), 45);
    source.values["inters_cd"] = "10";
    source.values["inters_uselvls"] = "0";
    // Drops the id line logged at construction, so the last check can be met only by a line logged
    // after the raise.
    log_.Clear();
    source.OnRemoteConfigUpdated.Raise();
    EXPECT_EQ(limiter.interstitialCD_aInter(), 10);
    EXPECT_FALSE(limiter.useMinLevels());
    EXPECT_TRUE(log_.Contains("GA ABTesting_Id: ab-7")) << "logged again after an update";
}

TEST_F(GameAnalyticsRemoteConfigTest, WithoutAnSdkEveryLookupAnswersItsDefault) {
    Install();
    GameAnalyticsRemoteConfig handler(world());
    EXPECT_EQ(handler.GetValue("inters_cd", "30"), "30");
}

TEST_F(GameAnalyticsRemoteConfigTest, AHandlerGoneBeforeTheSdkIsNotCalledByIt) {
    Install();
    auto owned = std::make_unique<FakeSource>();
    FakeSource& source = *owned;
    world().InstallService<RemoteConfigSource>(std::move(owned));
    { GameAnalyticsRemoteConfig handler(world()); }
    EXPECT_EQ(source.OnRemoteConfigUpdated.ListenerCount(), 0u);
    source.OnRemoteConfigUpdated.Raise();  // ASan would catch a call into the destroyed handler
}

}  // namespace
}  // namespace sb::testing
