// The ad manager: interstitial requests counted, the subscription turn swallowing every fifth, the
// limiter's veto, rewarded adverts never limited, and the automatic interstitials after a level.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/AdManager.h"
#include "toolkit/AdsLimiter.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/RemoteConfigsHandler.h"
#include "toolkit/ToolkitFixture.h"

namespace sb::testing {
namespace {

// Records what it is asked to show; a rewarded advert is "watched to the end" at once.
class RecordingAds final : public IInterstial, public IRewardedAd {
public:
    // The view is copied into an owned string, so the recorded placement stays valid after the
    // caller's text is gone.
    void ShowInterstitial(std::string_view placementID) override { shown.emplace_back(placementID); }
    void ShowRewarded(std::string_view placementId, std::function<void()> rwCompleted,
                      std::function<void()> rwClosed) override {
        shown.emplace_back(placementId);
        // Completion comes before closing, the order the rewarded test asserts. Both callbacks are
        // checked first because that test also passes null ones, and calling an empty
        // std::function throws.
        if (rwCompleted) rwCompleted();
        if (rwClosed) rwClosed();
    }
    std::vector<std::string> shown;
};

class AdManagerTest : public ToolkitFixture {
public:
    // Called by each test rather than from SetUp, so a test can change the advert settings with
    // SetAds before anything is installed or constructed.
    void Build() {
        Install();
        EventsObserver& bus = EventsObserver::Instance(world());
        // The events have to exist on the bus before the limiter and the manager are constructed,
        // since both look up by name the events they listen to.
        for (const char* name : {"InterstitialHiden", "RewardedHiden", "Win", "Fail"})
            raise_[name] = bus.AddEvent(name);
        start_ = bus.AddEvent("Start");
        limiter_ = std::make_unique<AdsLimiter>(world(), remote_, clock_);
        // One fake stands behind both roles, so interstitial and rewarded requests land in a
        // single list in the order they were made.
        ads_ = std::make_unique<AdManager>(world(), ImplementationRef<IInterstial>(fake_),
                                           ImplementationRef<IRewardedAd>(fake_), *limiter_);
    }
    // A level the limiter accepts, long after start-up.
    void Allow() {
        // Level 4 is above the default first-interstitial level of 2, and the 100 s that follow
        // exceed the 30 s cool-down, so neither rule refuses the next request.
        start_("LevelStart", std::string("4"));
        clock_->Advance(100);
    }

    std::shared_ptr<ManualLocalTime> clock_ = std::make_shared<ManualLocalTime>();
    RemoteConfigsHandler remote_;
    RecordingAds fake_;
    std::map<std::string, TwoArgAction> raise_;
    TwoArgAction start_;
    std::unique_ptr<AdsLimiter> limiter_;
    // Declared last and so destroyed first, while the limiter and the fake it was built on still
    // exist.
    std::unique_ptr<AdManager> ads_;
};

TEST_F(AdManagerTest, EveryFifthInterstitialRequestIsLeftToTheSubscriptionOffer) {
    Build();
    Allow();
    std::vector<std::string> expected;
    // Requests 5 and 10 are swallowed, which leaves ten of the twelve placements. No close event
    // is raised in the loop, so no cool-down starts and the turn count alone decides.
    for (int i = 1; i <= 12; ++i) {
        ads_->ShowInterstitialAd("P" + std::to_string(i));
        if (i % 5 != 0) expected.push_back("P" + std::to_string(i));
    }
    EXPECT_EQ(fake_.shown, expected);
    // Swallowed requests count too: 12 requests give 12, not 10.
    EXPECT_EQ(ads_->playedLvl(), 12);
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "[TarnGames] Show Interstitial with placement id = P1"));
    EXPECT_FALSE(log_.Contains("placement id = P5"));
}

TEST_F(AdManagerTest, ARefusedRequestIsDroppedButCounted) {
    Build();
    start_("LevelStart", std::string("1"));
    // With the cool-down well over, the level is the only reason left for the refusal.
    clock_->Advance(100);
    ads_->ShowInterstitialAd("NEXT_STAGE");
    EXPECT_TRUE(fake_.shown.empty()) << "level 1 is below the first-interstitial level";
    EXPECT_EQ(ads_->playedLvl(), 1);
    // Only the level changes here, so the single entry expected below comes from the second
    // request and not from a replay of the first.
    start_("LevelStart", std::string("2"));
    ads_->ShowInterstitialAd("NEXT_STAGE");
    EXPECT_EQ(fake_.shown, std::vector<std::string>{"NEXT_STAGE"}) << "nothing was queued from before";
}

TEST_F(AdManagerTest, AClosedInterstitialStartsTheCoolDownForTheNextRequest) {
    Build();
    Allow();
    ads_->ShowInterstitialAd("A");
    // The fake never raises close events itself, so the test raises one by hand to start the
    // cool-down.
    raise_["InterstitialHiden"]("unit", 1);
    // 30.9 s counts as 30 whole seconds, which is not more than 30, so B is refused. The next 0.1
    // s makes it 31 and C passes.
    clock_->Advance(30.9);
    ads_->ShowInterstitialAd("B");
    clock_->Advance(0.1);
    ads_->ShowInterstitialAd("C");
    EXPECT_EQ(fake_.shown, (std::vector<std::string>{"A", "C"}));
}

TEST_F(AdManagerTest, RewardedAdvertsAreNeverLimitedAndKeepTheLimiterAsItWas) {
    Build();  // no level started, no time passed: every interstitial would be refused
    std::vector<std::string> order;
    ads_->ShowRewardedAd(
        "LOSE_RESPAWN", [&] { order.push_back("completed"); }, [&] { order.push_back("closed"); });
    ads_->ShowRewardedAd("DISK_SONG", nullptr, nullptr);
    EXPECT_EQ(fake_.shown, (std::vector<std::string>{"LOSE_RESPAWN", "DISK_SONG"}));
    EXPECT_EQ(order, (std::vector<std::string>{"completed", "closed"}));
    EXPECT_EQ(ads_->playedLvl(), 0) << "rewarded requests are not interstitial requests";
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "[TarnGames] Show Rewarded with placement id = LOSE_RESPAWN"));
    // The limiter starts as if an interstitial had closed 30 s earlier, so one more second makes
    // 31 and passes. The fake ran the closed callback but raised no RewardedHiden event, so the
    // cool-down was not restarted.
    start_("LevelStart", std::string("2"));
    clock_->Advance(1);
    EXPECT_TRUE(limiter_->CanShowInter()) << "only a closed rewarded advert restarts the cool-down";
}

TEST_F(AdManagerTest, AutomaticInterstitialsFollowAWonOrFailedLevelWhenSwitchedOn) {
    // Has to precede Build, because the manager attaches to the level-end events only if the
    // setting is on when it is constructed.
    SetAds("automaticInterOnComleteLevel", true);
    Build();
    Allow();
    raise_["Win"]("LevelComplete", std::string("4"));
    raise_["Fail"]("LevelFail", std::string("4"));
    EXPECT_EQ(fake_.shown, (std::vector<std::string>{"OnWinScreen", "OnLoseScreen"}));
    EventsObserver& bus = EventsObserver::Instance(world());
    // The limiter does not listen to Win, so this one listener is the manager's, and destroying
    // the manager must bring the count back to zero.
    EXPECT_EQ(bus.ListenerCount("Win"), 1u);
    ads_.reset();
    EXPECT_EQ(bus.ListenerCount("Win"), 0u);
    EXPECT_EQ(bus.ListenerCount("Fail"), 0u);
}

TEST_F(AdManagerTest, WithoutAutomaticInterstitialsALevelEndShowsNothing) {
    Build();
    Allow();
    raise_["Win"]("LevelComplete", std::string("4"));
    EXPECT_TRUE(fake_.shown.empty());
    // With the setting off the manager does not subscribe at all, rather than listening and
    // ignoring the event.
    EXPECT_EQ(EventsObserver::Instance(world()).ListenerCount("Win"), 0u);
}

}  // namespace
}  // namespace sb::testing
