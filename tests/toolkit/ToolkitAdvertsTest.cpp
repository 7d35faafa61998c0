// The whole toolkit started over the local services: adverts requested through the ad manager reach
// the simulator, and the limiter's cool-down follows the kind of advert that closed last, with adverts
// on (the adapter) and off (the dummy, whose rewarded callbacks come at once, rwClosed first).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/TarnToolKit.h"
#include "toolkit/ToolkitTestWorld.h"

namespace sb {
namespace {

using testing::ToolkitTestWorld;
using testing::ToolkitWorldOptions;

ToolkitWorldOptions Settings(bool advertsOn) {
    ToolkitWorldOptions o;
    o.settings = {
        {"_adsSettings",
         {{"isEnabled", advertsOn}, {"interstitialCD_aInter", 1}, {"interstitialCD_aRewarded", 100}}}};
    return o;
}

// A started toolkit whose clock the test moves, at level 2 (past the first-interstitial rule).
struct StartedToolkit {
    explicit StartedToolkit(bool advertsOn) : env(Settings(advertsOn)) {
        toolkit.SetLocalTime(clock);
        toolkit.Initilize(nullptr);
        env.world.StepFrames(1);
        toolkit.analyticsManager()->SendLevelStart(2, 1, 2, "Regular");
        auto count = [this](const std::string&, const AdInfo&) { ++interstitials; };
        env.ads->Notifications().interstitialDisplayed.Add(count);
        env.Observer().RegisterAction(
            "InterstitialShown",
            TwoArgAction([this](const std::string&, const std::any&) { ++interstitialEvents; }));
    }
    // Asks for an interstitial after `seconds` more and lets the frame run.
    void InterstitialAfter(double seconds) {
        clock->Advance(seconds);
        toolkit.adManager()->ShowInterstitialAd("NEXT_STAGE");
        env.world.StepFrames(1);
    }

    ToolkitTestWorld env;
    std::shared_ptr<ManualLocalTime> clock = std::make_shared<ManualLocalTime>();
    TarnToolKit& toolkit = TarnToolKit::Instance(env.world);
    int interstitials = 0;       // on the simulator's screen
    int interstitialEvents = 0;  // "InterstitialShown" on the event bus
};

TEST(ToolkitAdverts, TheCoolDownFollowsTheKindOfAdvertThatClosedLast) {
    for (bool advertsOn : {true, false}) {
        StartedToolkit t(advertsOn);
        std::vector<std::string> calls;
        t.toolkit.adManager()->ShowRewardedAd(
            "ADD_SAVE_WINGS", [&] { calls.push_back("completed"); }, [&] { calls.push_back("closed"); });
        if (!advertsOn) {
            EXPECT_EQ(calls, (std::vector<std::string>{"closed", "completed"})) << "before it returns";
        }
        t.env.world.StepFrames(1);
        EXPECT_EQ(calls, advertsOn ? (std::vector<std::string>{"completed", "closed"})
                                   : (std::vector<std::string>{"closed", "completed"}))
            << advertsOn;
        // A rewarded advert closed last: 100 s before the next interstitial.
        t.InterstitialAfter(50);
        EXPECT_EQ(t.interstitialEvents, 0) << advertsOn;
        t.InterstitialAfter(51);
        EXPECT_EQ(t.interstitialEvents, 1) << advertsOn;
        // An interstitial closed last: more than 1 s.
        t.InterstitialAfter(1.5);
        EXPECT_EQ(t.interstitialEvents, 1) << advertsOn;
        t.InterstitialAfter(1);
        EXPECT_EQ(t.interstitialEvents, 2) << advertsOn;
        EXPECT_EQ(t.interstitials, advertsOn ? 2 : 0) << "the simulator shows only real adverts";
    }
}

}  // namespace
}  // namespace sb
