// Adverts switched off: everything happens inside the call, rwClosed before rwCompleted, and the same
// "...Shown" / "...Hiden" events a real advert raises, with their labels and payload.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/TarnGamesLoger.h"
#include "toolkit/adapters/DummyAdsImplementation.h"

namespace sb {
namespace {

using Calls = std::vector<std::string>;

// Callbacks and events write into one list, which fixes their order against each other: for
// ADD_SAVE_WINGS it is "closed", "completed", then the Shown and the Hiden event. No frame is
// stepped anywhere, so all of it must happen inside the calls.
TEST(DummyAdsImplementation, RaisesTheAdvertEventsAndCallsBackAtOnce) {
    World world;
    DummyAdsImplementation ads(world);
    EventsObserver& o = EventsObserver::Instance(world);
    Calls calls;
    // The listeners can only be registered after the adapter is built, because its constructor
    // adds these events and a registration for an absent event is dropped.
    for (const char* name : {"InterstitialShown", "InterstitialHiden", "RewardedShown", "RewardedHiden"})
        o.RegisterAction(name,
                         TwoArgAction([&calls, name](const std::string& label, const std::any& payload) {
                             // The payload has to be an int, here 1; std::any_cast throws for any
                             // other type.
                             calls.push_back(std::string(name) + ": " + label + " " +
                                             std::to_string(std::any_cast<int>(payload)));
                         }));
    TarnGamesLogerPrinting printing;
    LogCapture log;
    ads.ShowRewarded(
        "ADD_SAVE_WINGS", [&] { calls.push_back("completed"); }, [&] { calls.push_back("closed"); });
    ads.ShowInterstitial("NEXT_STAGE");
    // Null callbacks are skipped, but both events are still raised.
    ads.ShowRewarded("NO_CALLBACKS", nullptr, nullptr);
    EXPECT_EQ(calls,
              (Calls{"closed", "completed", "RewardedShown: RWShow ADD_SAVE_WINGS 1",
                     "RewardedHiden: RWHiden ADD_SAVE_WINGS 1", "InterstitialShown: InterShow NEXT_STAGE 1",
                     "InterstitialHiden: InterHiden NEXT_STAGE 1", "RewardedShown: RWShow NO_CALLBACKS 1",
                     "RewardedHiden: RWHiden NO_CALLBACKS 1"}));
    ads.ShowBanner();
    ads.HideBanner();
    for (const char* line : {"Show Dummy rw ADD_SAVE_WINGS", "Show Dummy inter NEXT_STAGE",
                             "Show Dummy banner", "Hide Dummy banner"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST(DummyAdsImplementation, RemovesOnlyTheEventsItAdded) {
    World world;
    EventsObserver& o = EventsObserver::Instance(world);
    // This event exists before the adapter does, so the adapter must not count it as its own: when
    // the scope ends it removes InterstitialShown and RewardedShown but leaves RewardedHiden in
    // place.
    TwoArgAction other = o.AddEvent("RewardedHiden");  // someone else's
    {
        DummyAdsImplementation ads(world);
        EXPECT_TRUE(o.HasEvent("InterstitialShown"));
    }
    EXPECT_FALSE(o.HasEvent("InterstitialShown"));
    EXPECT_FALSE(o.HasEvent("RewardedShown"));
    EXPECT_TRUE(o.HasEvent("RewardedHiden"));
}

}  // namespace
}  // namespace sb
