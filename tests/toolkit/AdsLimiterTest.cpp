// The interstitial limiter: the first-interstitial rules by level and by play time, cool-downs counted
// in whole seconds after the last advert of either kind, remote values parsed or kept, and the
// listeners it takes back when it goes.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "platform/core/Log.h"
#include "toolkit/AdsLimiter.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/RemoteConfigsHandler.h"
#include "toolkit/ToolkitFixture.h"

namespace sb::testing {
namespace {

// Remote values set by the test; every lookup is recorded with the default it was given.
class ScriptedRemote final : public RemoteConfigsHandler {
public:
    // A key missing from the map yields the caller's default, so an empty map leaves the limiter
    // on its configured values. The recorded "key=default" text lets a test check both the order
    // of the lookups and the values passed in.
    std::string GetValue(std::string_view key, std::string_view defaultValue) override {
        lookups.push_back(std::string(key) + "=" + std::string(defaultValue));
        auto it = values.find(std::string(key));
        return it == values.end() ? std::string(defaultValue) : it->second;
    }
    // Lets a test trigger the update notification of the base class at a moment it chooses.
    void Announce() { InvokeConfigUpdate(); }
    std::map<std::string, std::string> values;
    std::vector<std::string> lookups;
};

class AdsLimiterTest : public ToolkitFixture {
public:
    // Registers the events before any limiter exists. Tests that call ResetWorld run it again,
    // because the new world needs its own events and the stored actions must raise those.
    void SetUp() override {
        Install();
        EventsObserver& bus = EventsObserver::Instance(world());
        interHiden_ = bus.AddEvent("InterstitialHiden");
        rewardedHiden_ = bus.AddEvent("RewardedHiden");
        start_ = bus.AddEvent("Start");
    }
    // The limiter reads its settings and remote values while it is constructed, so a test sets
    // them before calling this. When a limiter is already held, the new one is built before the
    // old one is destroyed, so for a moment both are listening; loops that need a clean start
    // reset it first.
    AdsLimiter& Make() {
        limiter_ = std::make_unique<AdsLimiter>(world(), remote_, clock_);
        return *limiter_;
    }
    void StartLevel(const std::string& number) { start_("LevelStart", number); }

    std::shared_ptr<ManualLocalTime> clock_ = std::make_shared<ManualLocalTime>();
    ScriptedRemote remote_;
    TwoArgAction interHiden_, rewardedHiden_, start_;
    // Declared after the clock and the remote, so it is destroyed before them and can still detach
    // from the remote.
    std::unique_ptr<AdsLimiter> limiter_;
};

TEST_F(AdsLimiterTest, WithTheDefaultsTheFirstInterstitialWaitsForLevelTwo) {
    AdsLimiter& limiter = Make();
    // Takes the cool-down out of the picture, so only the level rule decides the checks below.
    clock_->Advance(100);
    EXPECT_FALSE(limiter.CanShowInter()) << "no level has started";
    StartLevel("1");
    EXPECT_FALSE(limiter.CanShowInter());
    StartLevel("2");
    EXPECT_TRUE(limiter.CanShowInter());
    StartLevel("level three");
    EXPECT_EQ(limiter.curLevel(), 2) << "a payload that is not a number leaves the level";
    EXPECT_TRUE(limiter.CanShowRW());
}

TEST_F(AdsLimiterTest, TheCoolDownClockStartsAsIfAnInterstitialClosedThirtySecondsBeforeStartUp) {
    AdsLimiter& limiter = Make();
    StartLevel("2");
    // Before the clock moves, 30 s count as elapsed. The next 0.9 s still count as 30 whole
    // seconds, and only the full second makes 31, which is more than 30.
    EXPECT_FALSE(limiter.CanShowInter()) << "exactly 30 s is not more than 30";
    clock_->Advance(0.9);
    EXPECT_FALSE(limiter.CanShowInter());
    clock_->Advance(0.1);
    EXPECT_TRUE(limiter.CanShowInter());
}

TEST_F(AdsLimiterTest, CoolDownsCountWholeSecondsAfterTheLastAdvertOfItsKind) {
    struct Case {
        const char* what;
        bool lastWasInterstitial;
        double after;
        bool passes;
    };
    // Interstitial cool-down 30 s, rewarded 60 s.
    const Case cases[] = {
        {"interstitial, 30.9 s later", true, 30.9, false},
        {"interstitial, 31 s later", true, 31.0, true},
        {"rewarded, 31 s later: its own cool-down", false, 31.0, false},
        {"rewarded, 60.9 s later", false, 60.9, false},
        {"rewarded, 61 s later", false, 61.0, true},
    };
    // SetUp has already installed the world with the default settings, so the changed value needs
    // a fresh world and a second SetUp to reach the limiter.
    SetAds("interstitialCD_aRewarded", 60);
    ResetWorld();
    SetUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsLimiter& limiter = Make();
        // Level 5 satisfies the first-interstitial rule, which leaves the cool-downs to decide. In
        // the rewarded cases the interstitial cool-down has also run out, so a refusal comes from
        // the rewarded one.
        StartLevel("5");
        (c.lastWasInterstitial ? interHiden_ : rewardedHiden_)("unit", 1);
        clock_->Advance(c.after);
        EXPECT_EQ(limiter.CanShowInter(), c.passes);
        // Each case gets a new limiter, so the close event of one case cannot affect the next. The
        // clock is not set back; it keeps running through all the cases.
        limiter_.reset();
    }
}

TEST_F(AdsLimiterTest, TheFiveRemoteKeysAreReadInOrderWithTheCurrentValuesAsDefaults) {
    // A value other than the built-in 2 shows that the default offered for inters_level comes from
    // the settings: the lookup must read "inters_level=3".
    SetAds("minLevelToShowAd", 3);
    ResetWorld();
    SetUp();
    Make();
    EXPECT_EQ(remote_.lookups,
              (std::vector<std::string>{"inters_cd=30", "inters_cd_rv=30", "inters_level=3",
                                        "inters_cd_afterfirstlaunch=120", "inters_uselvls=1"}));
}

TEST_F(AdsLimiterTest, RemoteValuesAreTakenWhenTheyAreIntegersAndKeptOtherwise) {
    struct Case {
        const char* text;
        int32_t coolDown;  // resulting "inters_cd"
    };
    // Surrounding white space and a leading sign are accepted, but the rest must be a whole
    // decimal number. A value one past the int32 maximum is not clamped: it is rejected like any
    // other bad text, and the configured 30 stays.
    const Case cases[] = {
        {"45", 45},         {" 12 \n", 12}, {"+7", 7},    {"-3", -3},  {"abc", 30},
        {"", 30},           {"1.5", 30},    {"0x10", 30}, {"12a", 30}, {"2147483647", 2147483647},
        {"2147483648", 30}, {"- 4", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        remote_.values = {{"inters_cd", c.text}};
        EXPECT_EQ(Make().interstitialCD_aInter(), c.coolDown);
        limiter_.reset();
    }
    struct Rule {
        const char* text;
        bool useMinLevels;
    };
    // Only the number 1 switches the level rule on, so "2" turns it off just as "0" does. "yes" is
    // not a number, so the default of 1 is kept and the rule stays on.
    for (const Rule& r :
         {Rule{"1", true}, Rule{"0", false}, Rule{"2", false}, Rule{" 1", true}, Rule{"yes", true}}) {
        SCOPED_TRACE(std::string("inters_uselvls \"") + r.text + "\"");
        remote_.values = {{"inters_uselvls", r.text}};
        EXPECT_EQ(Make().useMinLevels(), r.useMinLevels);
        limiter_.reset();
    }
}

TEST_F(AdsLimiterTest, AnAnnouncedUpdateRereadsEveryKey) {
    AdsLimiter& limiter = Make();
    remote_.values = {{"inters_cd", "5"}, {"inters_level", "1"}};
    // Drops the five lookups made during construction, so the count below covers the update alone.
    remote_.lookups.clear();
    remote_.Announce();
    EXPECT_EQ(remote_.lookups.size(), 5u);
    EXPECT_EQ(limiter.interstitialCD_aInter(), 5);
    EXPECT_EQ(limiter.minLevelToShowAd(), 1);
}

TEST_F(AdsLimiterTest, ThePlayTimeRuleAddsTheWholeSecondsSinceTheLastEvaluation) {
    remote_.values = {{"inters_uselvls", "0"}, {"inters_cd_afterfirstlaunch", "60"}};
    prefs().SetInt(AdsLimiter::kPlayedTimeKey, 50);
    AdsLimiter& limiter = Make();
    // 50 stored seconds plus 5 whole ones give 55, below the required 60. The evaluation also
    // restarts the measurement, so the dropped half second is not carried over: the next 5.9 s add
    // 5 and reach 60, not 61. Reaching the limit exactly is enough here, while a cool-down has to
    // be exceeded.
    clock_->Advance(5.5);
    EXPECT_FALSE(limiter.CanShowInter());
    EXPECT_EQ(prefs().GetInt(AdsLimiter::kPlayedTimeKey, 0), 55) << "the half second is dropped";
    clock_->Advance(5.9);
    EXPECT_TRUE(limiter.CanShowInter()) << "60 s played, and the cool-down has long passed";
    EXPECT_EQ(prefs().GetInt(AdsLimiter::kPlayedTimeKey, 0), 60);
}

TEST_F(AdsLimiterTest, PlayTimeSaturatesInsteadOfWrapping) {
    remote_.values = {{"inters_uselvls", "0"}};
    // Only 647 s below the int32 maximum, so adding 10000 would overflow. The sum must stop at
    // 2147483647; a wrapped negative total would put the first interstitial out of reach.
    prefs().SetInt(AdsLimiter::kPlayedTimeKey, 2147483000);
    AdsLimiter& limiter = Make();
    clock_->Advance(10000);
    EXPECT_TRUE(limiter.IsFirstInterAvaliable());
    EXPECT_EQ(prefs().GetInt(AdsLimiter::kPlayedTimeKey, 0), 2147483647);
}

TEST_F(AdsLimiterTest, ANegativeStoredPlayTimeCountsFromZeroAndIsSaidOnce) {
    remote_.values = {{"inters_uselvls", "0"}, {"inters_cd_afterfirstlaunch", "60"}};
    for (int32_t stored : {-1, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(stored);
        prefs().SetInt(AdsLimiter::kPlayedTimeKey, stored);
        // Opened inside the loop and before the limiter is made, so each stored value has its own
        // warning count and messages from construction are included.
        LogCapture log;
        AdsLimiter& limiter = Make();
        clock_->Advance(61);
        EXPECT_TRUE(limiter.IsFirstInterAvaliable()) << "61 s played, not years to go";
        clock_->Advance(1);
        // Called for its side effect: it adds the extra second, giving 61 + 1 = 62, and shows that
        // a second evaluation does not repeat the warning.
        limiter.IsFirstInterAvaliable();
        EXPECT_EQ(prefs().GetInt(AdsLimiter::kPlayedTimeKey, 0), 62);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "playedTime " + std::to_string(stored) + " is negative"));
    }
}

TEST_F(AdsLimiterTest, UnderTheLevelRulePlayTimeIsNeverMeasured) {
    AdsLimiter& limiter = Make();
    StartLevel("3");
    clock_->Advance(500);
    EXPECT_TRUE(limiter.CanShowInter());
    // The key must be absent, not merely zero: under the level rule, 500 s and an accepted request
    // still write nothing to the preferences.
    EXPECT_FALSE(prefs().HasKey(AdsLimiter::kPlayedTimeKey));
}

TEST_F(AdsLimiterTest, ALimiterTakesBackExactlyItsListenersWhenItGoes) {
    EventsObserver& bus = EventsObserver::Instance(world());
    Make();
    for (const char* name : {"InterstitialHiden", "RewardedHiden", "Start"})
        EXPECT_EQ(bus.ListenerCount(name), 1u) << name;
    limiter_.reset();
    for (const char* name : {"InterstitialHiden", "RewardedHiden", "Start"})
        EXPECT_EQ(bus.ListenerCount(name), 0u) << name;
    // The listener counts above cover the event bus only; the subscription to the remote's updates
    // can be checked only by announcing one.
    remote_.Announce();  // ASan would catch a call into the destroyed limiter
    interHiden_("unit", 1);
}

TEST_F(AdsLimiterTest, WithoutItsEventsTheLimiterReportsEachMissingOne) {
    // Installs a new world without going through SetUp, so none of the three events is registered.
    // Construction must still finish, logging one error for each name.
    ResetWorld();
    Install();
    Make();
    for (const char* name : {"InterstitialHiden", "RewardedHiden", "Start"})
        EXPECT_TRUE(log_.Contains(LogLevel::Error, std::string("Event with name= ") + name + " wasnt Added"));
}

}  // namespace
}  // namespace sb::testing
