// The advertising adapter over the advert simulator: start-up (events, consent, key, first loads, the
// banner once the service is ready), and the rewarded callbacks' contract: reward then close, close
// only, nothing when no advert is ready, a failed display followed by a good show, and the next advert
// requested before the caller's rwClosed runs.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/TarnGamesLoger.h"
#include "toolkit/ToolkitTestWorld.h"
#include "toolkit/adapters/ApplovingAds.h"
#include "toolkit/adapters/ApplovingInit.h"

namespace sb {
namespace {

using testing::TestKeys;
using testing::ToolkitTestWorld;
using testing::ToolkitWorldOptions;
using Calls = std::vector<std::string>;

// The lookup in ListenerCount goes by this string, so it has to match the registered event name
// letter for letter.
const std::string kRewardedHiden = "RewardedHiden";

// A started adapter pair: the advertising start-up has run and its first frame has delivered the
// service's ready notification, so both kinds of advert are loaded.
class ApplovingAdsTest : public ::testing::Test {
protected:
    // The options are handed on so that a derived fixture can set up the advert simulator
    // differently; without an argument the default world is used.
    explicit ApplovingAdsTest(ToolkitWorldOptions options = {}) : env_(std::move(options)) {}
    void SetUp() override {
        // Initilize adds the observer's events, and the observer drops a registration for an event
        // that does not exist yet, so the start-up has to run before anything that may listen.
        init_ = std::make_unique<ApplovingInit>(env_.world);
        init_->Initilize();
        ads_ = std::make_unique<ApplovingAds>(env_.world);
        env_.world.StepFrames(1);
    }
    // rwCompleted / rwClosed that write "<tag> completed" / "<tag> closed".
    void Show(const std::string& tag) {
        // The tag is captured by value because the callbacks run in a later frame, when the
        // argument of Show is gone.
        ads_->ShowRewarded(
            "LOSE_RESPAWN", [this, tag] { calls_.push_back(tag + " completed"); },
            [this, tag] { calls_.push_back(tag + " closed"); });
    }

    // Declared first and therefore destroyed last: init_ and ads_ were built on this object's
    // world and must not outlive it.
    ToolkitTestWorld env_;
    std::unique_ptr<ApplovingInit> init_;
    std::unique_ptr<ApplovingAds> ads_;
    Calls calls_;
};

TEST_F(ApplovingAdsTest, StartUpWiresEventsRecordsConsentAndShowsTheBanner) {
    EventsObserver& o = env_.Observer();
    for (const char* name : {"InterstitialShown", "InterstitialHiden", "InterstitialClicked", "RewardedShown",
                             "RewardedHiden", "RewardedClicked"})
        EXPECT_TRUE(o.HasEvent(name)) << name;
    // The two event families keep separate names, so each name is looked up in both: it must be
    // found by HasEvent2 and must not be found by HasEvent.
    for (const char* name : {"InterstitialFailed", "RewardedFailed", "RewardedRewardRecieved"}) {
        EXPECT_TRUE(o.HasEvent2(name)) << name;
        EXPECT_FALSE(o.HasEvent(name)) << name << " is a three-argument event only";
    }
    // Consent is checked in two places, the stored preference and the flag on the service. The
    // fallback of 0 makes a preference that was never written fail the check.
    EXPECT_EQ(env_.Prefs().GetInt("AcceptedConcent", 0), 1);
    EXPECT_TRUE(env_.ads->HasUserConsent());
    EXPECT_FALSE(env_.ads->IsAgeRestrictedUser());
    EXPECT_TRUE(env_.ads->DoNotSell());
    EXPECT_TRUE(env_.ads->HasSdkKey());
    EXPECT_TRUE(env_.ads->IsInitialized());
    EXPECT_TRUE(env_.ads->IsInterstitialReady(TestKeys()["MAX_InterKey"]));
    EXPECT_TRUE(env_.ads->IsRewardedAdReady(TestKeys()["MAX_RewardedKey"]));
    EXPECT_TRUE(env_.ads->IsBannerShown(TestKeys()["MAX_BannerKey"]));
    EXPECT_TRUE(ads_->IsAdAvaliable(AdTypes::Rewarded));
    EXPECT_TRUE(ads_->IsAdAvaliable(AdTypes::Interstitial));
    // The banner is on screen at this point, yet availability is still reported as false for it;
    // only the two kinds that are loaded and then shown on request answer true here.
    EXPECT_FALSE(ads_->IsAdAvaliable(AdTypes::Banner));
}

TEST_F(ApplovingAdsTest, ServiceNotificationsBecomeObserverEvents) {
    Calls raised;
    // These listeners unpack the payloads by exact type: AdInfo for a two-argument event, AdError
    // as the first payload of a three-argument one. std::any_cast to a reference throws if the
    // adapter sends another type.
    env_.Observer().RegisterAction(
        "InterstitialShown", TwoArgAction([&](const std::string& label, const std::any& p) {
            raised.push_back("shown " + label + " " + std::any_cast<const AdInfo&>(p).placement);
        }));
    env_.Observer().RegisterAction(
        "InterstitialFailed",
        ThreeArgAction([&](const std::string& label, const std::any& e, const std::any&) {
            raised.push_back("failed " + label + " " + std::to_string(std::any_cast<const AdError&>(e).code));
        }));
    // Only the first display fails. SHOP_CLOSE therefore yields the "failed" entry with code -1,
    // the next frame has an interstitial loaded again, and TRACKS_CLOSE yields the "shown" entry.
    // The order of the two entries in the expected list follows from that.
    env_.ads->FailNextDisplays(1);
    ads_->ShowInterstitial("SHOP_CLOSE");
    env_.world.StepFrames(1);
    ASSERT_TRUE(ads_->IsInterstitialReady()) << "a display failure loads the next interstitial";
    ads_->ShowInterstitial("TRACKS_CLOSE");
    env_.world.StepFrames(1);
    const std::string unit = TestKeys()["MAX_InterKey"];
    EXPECT_EQ(raised, (Calls{"failed " + unit + " -1", "shown " + unit + " TRACKS_CLOSE"}));
    EXPECT_TRUE(ads_->IsInterstitialReady()) << "a close loads the next interstitial";
}

TEST_F(ApplovingAdsTest, RewardThenClose) {
    // The count is compared with its value before the show and not with zero, so listeners that
    // stay registered for good do not disturb the check.
    const size_t listeners = env_.Observer().ListenerCount(kRewardedHiden);
    Show("a");
    EXPECT_TRUE(calls_.empty()) << "callbacks come from the service's notifications, later";
    env_.world.StepFrames(1);
    EXPECT_EQ(calls_, (Calls{"a completed", "a closed"}));
    EXPECT_EQ(env_.Observer().ListenerCount(kRewardedHiden), listeners) << "no handler of the show is left";
    // A handler left over from the show could still fire in these extra frames and would add a
    // third entry.
    env_.world.StepFrames(5);
    EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(ApplovingAdsTest, NextAdvertIsRequestedBeforeTheCallerHearsOfTheClose) {
    bool readyAtClose = false;
    // A null rwCompleted is accepted. Readiness is sampled inside rwClosed itself, because reading
    // it after the frame would also pass if the request were made after the callback.
    ads_->ShowRewarded("P", nullptr, [&] { readyAtClose = ads_->IsRewardedVideoReady(); });
    env_.world.StepFrames(1);
    EXPECT_TRUE(readyAtClose);
}

TEST_F(ApplovingAdsTest, NoAdvertReadyCallsNothingEver) {
    env_.ads->SetMode(AdsMode::None);  // the reload after the first show is never filled
    // Switching the mode does not take away the advert that is already loaded, so this show uses
    // it up and leaves nothing ready.
    Show("first");
    env_.world.StepFrames(1);
    // The entries of the first show are dropped, so the final check speaks only of the refused
    // one.
    calls_.clear();
    // An assertion and not an expectation: with an advert still ready, the rest of the test would
    // prove nothing about a refused show.
    ASSERT_FALSE(ads_->IsRewardedVideoReady());
    Show("unready");
    env_.world.StepFrames(1);
    // Another advert closing later does not call the refused show's callbacks either.
    ads_->ShowInterstitial("NEXT_STAGE");
    env_.world.StepFrames(2);
    EXPECT_TRUE(calls_.empty());
}

// A failed display ends its show without either callback. If its handlers stayed registered, the
// good show would also write "failed completed" and "failed closed", and the list would hold more
// than its two entries.
TEST_F(ApplovingAdsTest, AFailedDisplayThenAGoodShowCallsEachCallbackOnce) {
    env_.ads->FailNextDisplays(1);
    Show("failed");
    env_.world.StepFrames(1);
    EXPECT_TRUE(calls_.empty());
    ASSERT_TRUE(ads_->IsRewardedVideoReady()) << "the failure loaded the next advert";
    Show("good");
    env_.world.StepFrames(3);
    EXPECT_EQ(calls_, (Calls{"good completed", "good closed"}));
}

TEST_F(ApplovingAdsTest, InterstitialRequestLogsReadiness) {
    // Toolkit messages are discarded while printing is off, so this object has to exist before the
    // requests that are expected to log.
    TarnGamesLogerPrinting printing;
    LogCapture log;
    env_.ads->SetMode(AdsMode::None);
    ads_->ShowInterstitial("A");
    env_.world.StepFrames(1);
    ads_->ShowInterstitial("B");  // the first used the loaded one up; the reload is never filled
    EXPECT_TRUE(log.Contains("ShownInter True"));
    EXPECT_TRUE(log.Contains("ShownInter False"));
}

// A rewarded advert the player closes before its countdown ends.
class ApplovingAdsCloseEarlyTest : public ApplovingAdsTest {
protected:
    // With a countdown of five seconds and no automatic close, the test decides when the advert
    // ends.
    static ToolkitWorldOptions Options() {
        ToolkitWorldOptions o;
        o.ads.rewardedSeconds = 5;
        o.ads.autoClose = false;
        return o;
    }
    ApplovingAdsCloseEarlyTest() : ApplovingAdsTest(Options()) {}
};

TEST_F(ApplovingAdsCloseEarlyTest, CloseWithoutRewardCallsOnlyRwClosed) {
    Show("a");
    // Two of the five seconds have passed when close is pressed, so the reward is not yet due.
    env_.world.StepSeconds(2);
    env_.ads->PressClose();
    env_.world.StepFrames(1);
    EXPECT_EQ(calls_, Calls{"a closed"});
    // This runs past the moment the countdown would have ended, at five seconds, so a late reward
    // or a second close would show up in the list.
    env_.world.StepSeconds(5);
    EXPECT_EQ(calls_, Calls{"a closed"});
}

TEST(ApplovingInit, LogsNoKeyOrAdUnit) {
    ToolkitTestWorld env;
    TarnGamesLogerPrinting printing;
    LogCapture log;
    ApplovingInit init(env.world);
    init.Initilize();
    ApplovingAds ads(env.world);
    env.world.StepFrames(2);
    ads.ShowInterstitial("NEXT_STAGE");
    env.world.StepFrames(2);
    // These two checks also prove that something was captured; on an empty log the loop below
    // would pass without comparing anything.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "MAX SDK Initialized"));
    EXPECT_TRUE(log.Contains("Initialize Banner with ad unit = "));
    // Each captured line is searched for each test key, so a new log message that prints a key or
    // an ad unit fails here without any change to the test.
    for (const auto& line : log.Lines())
        for (const auto& [name, key] : TestKeys())
            EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

TEST(ApplovingInit, AWorldWithoutAnAdvertisingServiceGetsTheEventsOnly) {
    World world;
    LogCapture log;
    ApplovingInit init(world);
    init.Initilize();
    ApplovingAds ads(world);
    EXPECT_TRUE(EventsObserver::Instance(world).HasEvent("RewardedHiden"));
    bool called = false;
    // Both callbacks set the same flag, so a call of either one fails the test. The show is
    // dropped silently, as it is when no advert is ready.
    ads.ShowRewarded(
        "P", [&] { called = true; }, [&] { called = true; });
    ads.ShowInterstitial("P");
    init.ShowBanner();
    world.StepFrames(2);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace sb
