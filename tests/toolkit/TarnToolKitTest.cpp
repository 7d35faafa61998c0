// The toolkit's start-up: its fifteen steps in order with every listener finding its event, once only,
// adverts switched off, the settings released at the end, one facade per world, and a whole start-up's
// log free of key material.
#include <gtest/gtest.h>

#include "toolkit/EventsObserver.h"
#include "toolkit/SDKSettingsService.h"
#include "toolkit/TarnToolKit.h"
#include "toolkit/ToolkitFixture.h"
#include "toolkit/adapters/ApplovingInit.h"
#include "toolkit/adapters/DummyAdsImplementation.h"

namespace sb::testing {
namespace {

// Starts the toolkit in a fixture world and judges the start-up by its log, the event bus and the
// managers it exposes. Start() installs the services, hands the facade a manual clock and then
// runs Initilize, so settings or variables that a test changes have to be in place before it is
// called. Steps() recovers the step labels from the log, which ties the tests to the wording of
// those lines.
class TarnToolKitTest : public ToolkitFixture {
public:
    TarnToolKit& Start() {
        Install();
        TarnToolKit& toolkit = TarnToolKit::Instance(world());
        toolkit.SetLocalTime(clock_);
        toolkit.Initilize(nullptr);
        return toolkit;
    }
    // The searched prefix is 26 characters long, and the label runs from its end to the next
    // colon. With the prefix at 12 and the colon at 42, the length is 42 - 12 - 26 = 4, as in
    // "3/15". Lines without the prefix are skipped.
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& l : log_.Lines())
            if (auto at = l.text.find("TarnToolKit start-up step "); at != std::string::npos)
                steps.push_back(l.text.substr(at + 26, l.text.find(':', at) - at - 26));
        return steps;
    }
    std::shared_ptr<ManualLocalTime> clock_ = std::make_shared<ManualLocalTime>();
};

TEST_F(TarnToolKitTest, StartUpRunsItsFifteenStepsInOrderAndEveryListenerFindsItsEvent) {
    TarnToolKit& toolkit = Start();
    // The list runs from "1/15" to "15/15". The loop follows the constant but the total is written
    // out, so a change in the number of steps has to be made here too.
    std::vector<std::string> expected;
    for (int i = 1; i <= TarnToolKit::kStartUpSteps; ++i)
        expected.push_back(std::to_string(i) + "/15");
    EXPECT_EQ(Steps(), expected);
    EXPECT_FALSE(log_.Contains("wasnt Added")) << "no listener registered before its event";
    EXPECT_FALSE(log_.Contains("already presented")) << "no event added twice";

    EXPECT_TRUE(toolkit.wasInitialized());
    EXPECT_NE(toolkit.adManager(), nullptr);
    EXPECT_NE(toolkit.analyticsManager(), nullptr);
    EXPECT_NE(toolkit.subscriptionManager(), nullptr);
    EXPECT_NE(toolkit.rateUsManager(), nullptr);
    EventsObserver& bus = EventsObserver::Instance(world());
    for (const char* name :
         {"Start", "Win", "Fail", "SubscriptionShow", "SubscriptionClosed", "InterstitialShown",
          "InterstitialHiden", "InterstitialClicked", "RewardedShown", "RewardedHiden", "RewardedClicked"})
        EXPECT_TRUE(bus.HasEvent(name)) << name;
    for (const char* name : {"InterstitialFailed", "RewardedFailed", "RewardedRewardRecieved"})
        EXPECT_TRUE(bus.HasEvent2(name)) << name;
    EXPECT_FALSE(bus.HasEvent("Init"));
    EXPECT_GE(bus.ListenerCount("InterstitialHiden"), 1u) << "the limiter listens";
    EXPECT_GE(bus.ListenerCount("Start"), 1u);
}

TEST_F(TarnToolKitTest, ASecondStartIsReportedAndKeepsTheFirstManagers) {
    TarnToolKit& toolkit = Start();
    AdManager* ads = toolkit.adManager();
    // Counted before the second call, so exactly one more line shows that the start-up steps were
    // not logged again.
    const size_t lines = log_.Lines().size();
    toolkit.Initilize([] { FAIL() << "the second start runs nothing"; });
    EXPECT_EQ(toolkit.adManager(), ads);
    ASSERT_EQ(log_.Lines().size(), lines + 1);
    EXPECT_EQ(log_.Lines().back().text, "[TarnGames] TarnToolKit was already initialized");
}

TEST_F(TarnToolKitTest, WithAdvertsOffOneDummyServesBothKindsAndNoAdvertisingSdkStarts) {
    // Set before Start(), because the choice between the real adverts and the dummy is made during
    // start-up.
    SetAds("isEnabled", false);
    TarnToolKit& toolkit = Start();
    // The size is asserted first, since the loop below would pass without checking anything on an
    // empty list.
    ASSERT_EQ(toolkit.sdkInits().size(), 2u);
    for (const auto& init : toolkit.sdkInits())
        EXPECT_EQ(dynamic_cast<ApplovingInit*>(init.get()), nullptr);
    EXPECT_NE(dynamic_cast<DummyAdsImplementation*>(toolkit.interstitialImplementation()), nullptr);
    EventsObserver& bus = EventsObserver::Instance(world());
    EXPECT_TRUE(bus.HasEvent("RewardedHiden"));
    EXPECT_FALSE(bus.HasEvent("InterstitialClicked")) << "the dummy adds only its four events";
    EXPECT_FALSE(log_.Contains("wasnt Added"));

    // No frame is stepped between the call and the check, so both callbacks must have run before
    // ShowRewardedAd returned.
    std::vector<std::string> order;
    toolkit.adManager()->ShowRewardedAd(
        "ADD_SAVE_WINGS", [&] { order.push_back("completed"); }, [&] { order.push_back("closed"); });
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "completed"})) << "at once, closed first";
}

TEST_F(TarnToolKitTest, TheSettingsAreReleasedAtTheEndOfStartUpAndLoadedAgainOnUse) {
    Start();
    SDKSettingsService& service = SDKSettingsService::Of(world());
    EXPECT_FALSE(service.IsLoaded());
    // The check is relative to this count, so it does not depend on how often start-up itself
    // loaded the settings.
    const int loads = service.LoadCount();
    (void)SDKSettings::Instance(world());
    EXPECT_EQ(service.LoadCount(), loads + 1);
}

TEST_F(TarnToolKitTest, AWorldKeepsItsFirstFacade) {
    // The first call to Instance makes the world's facade, so the one offered next finds the place
    // taken: SetInstance answers false and the address stays the same.
    TarnToolKit& first = TarnToolKit::Instance(world());
    EXPECT_FALSE(TarnToolKit::SetInstance(world(), std::make_unique<TarnToolKit>(world())));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "[TarnGames] General SDK Instance already exists"));
    EXPECT_EQ(&TarnToolKit::Instance(world()), &first);
}

TEST_F(TarnToolKitTest, AWholeStartUpLogsNoKeyMaterialWhetherTheStoreWorksOrNot) {
    // The good key comes first because the second pass overwrites the variable and the loop does
    // not restore it.
    for (bool wrongKey : {false, true}) {
        SCOPED_TRACE(wrongKey ? "wrong key" : "good key");
        // The second pass needs a new world, as a facade that has already started would refuse to
        // run its steps again.
        ResetWorld();
        if (wrongKey)
            env_[std::string(EncryptionKeySource::kKeyVariable)] = "AnotherKey-0123456789abcdefghijk";
        Start();
        // The wrong key costs one warning and the good key none, yet both passes log 15 steps: an
        // unreadable store does not stop start-up.
        EXPECT_EQ(LinesWith("SDK keys: "), wrongKey ? 1u : 0u);
        EXPECT_EQ(Steps().size(), 15u) << "start-up goes on";
        ExpectNoKeyMaterialInLog();
    }
}

}  // namespace
}  // namespace sb::testing
