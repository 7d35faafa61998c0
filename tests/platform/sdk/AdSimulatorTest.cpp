// The advert simulator: start-up and loading timings, the order of a show's notifications (never from
// inside the call), forced failures, the overlay's countdown and close control, and the banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace sb {
namespace {

// A world with a simulator whose every notification is written down as "<what> <ad unit>".
class AdSimulatorTest : public ::testing::Test {
protected:
    // Installs the simulator in world_ and subscribes a log writer to its notifications. A test
    // picks its timings through the options and must call this before touching ads_. Subscribing
    // happens before InitializeSdk, so the "initialized" line is caught too.
    void Make(AdSimulatorOptions options) {
        ads_ = &AdSimulator::Install(world_, options);
        AdNotifications& n = ads_->Notifications();
        n.sdkInitialized.Add([this] { log_.push_back("initialized"); });
        // Builds a handler for notifications that carry a unit and its info. The inner lambda
        // copies the pointer what, because the outer call has returned by the time a notification
        // arrives; the string literals passed in live for the whole program.
        auto two = [this](const char* what) {
            return [this, what](const std::string& unit, const AdInfo& info) {
                log_.push_back(std::string(what) + " " + unit + " " + info.placement);
            };
        };
        // Failure lines end with the error code in place of the placement, as in "rw-failed R -1".
        auto failed = [this](const char* what) {
            return [this, what](const std::string& unit, const AdError& e, const AdInfo&) {
                log_.push_back(std::string(what) + " " + unit + " " + std::to_string(e.code));
            };
        };
        n.interstitialDisplayed.Add(two("inter-shown"));
        n.interstitialHidden.Add(two("inter-hidden"));
        n.interstitialClicked.Add(two("inter-clicked"));
        n.interstitialDisplayFailed.Add(failed("inter-failed"));
        n.rewardedDisplayed.Add(two("rw-shown"));
        n.rewardedHidden.Add(two("rw-hidden"));
        n.rewardedClicked.Add(two("rw-clicked"));
        n.rewardedDisplayFailed.Add(failed("rw-failed"));
        n.rewardedReceivedReward.Add([this](const std::string& unit, const AdReward& r, const AdInfo&) {
            log_.push_back("reward " + unit + " " + std::to_string(r.amount));
        });
    }
    // Starts the SDK and loads both kinds of advert for unit "I" and "R".
    void StartAndLoad() {
        // One frame is enough only with options that start and load without delay, such as
        // Headless; Desktop needs more than a second. Clearing the log drops the "initialized"
        // line, so tests see just what their own shows cause.
        ads_->InitializeSdk();
        ads_->LoadInterstitial("I");
        ads_->LoadRewardedAd("R");
        world_.StepFrames(1);
        log_.clear();
    }
    // Hands over the lines and leaves the log empty, so each check covers only what arrived since
    // the previous one.
    std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

    World world_;
    // Null until Make runs; it then points at the simulator that Install returned.
    AdSimulator* ads_ = nullptr;
    std::vector<std::string> log_;
};

using CallLog = std::vector<std::string>;

TEST_F(AdSimulatorTest, HeadlessShowPlaysOutOnTheNextFrameInOrder) {
    Make(AdSimulatorOptions::Headless());
    ads_->InitializeSdk();
    EXPECT_FALSE(ads_->IsInitialized());  // the answer comes from the frame step
    // The load is requested while start-up is still pending. It is kept, not lost, and is ready
    // after the same frame.
    ads_->LoadRewardedAd("R");
    EXPECT_FALSE(ads_->IsRewardedAdReady("R"));
    world_.StepFrames(1);
    EXPECT_EQ(TakeLog(), CallLog{"initialized"});
    EXPECT_TRUE(ads_->IsRewardedAdReady("R"));
    EXPECT_FALSE(ads_->IsInterstitialReady("R"));  // each kind has its own units

    ads_->ShowRewardedAd("R", "LOSE_RESPAWN");
    EXPECT_TRUE(log_.empty()) << "nothing is delivered inside the call";
    EXPECT_FALSE(ads_->IsRewardedAdReady("R")) << "a shown advert is used up";
    world_.StepFrames(1);
    // The reward comes between shown and hidden, so a listener that acts on the hidden
    // notification already knows whether it was earned.
    EXPECT_EQ(TakeLog(), (CallLog{"rw-shown R LOSE_RESPAWN", "reward R 1", "rw-hidden R LOSE_RESPAWN"}));
    EXPECT_FALSE(ads_->IsShowing());
}

TEST_F(AdSimulatorTest, DisplayFailuresAreReportedAndUseTheAdvertUp) {
    struct Case {
        const char* name;
        AdsMode mode;
        int failNext;
        bool load;
        bool init;
        const char* expected;
    };
    // Each row expects exactly one line. An advert that is loaded but fails to display gives -1,
    // having none loaded gives -24 whether no load was asked for or none was filled, and showing
    // before initialisation gives -5.
    const Case cases[] = {
        {"forced failure", AdsMode::Ok, 1, true, true, "rw-failed R -1"},
        {"every display fails", AdsMode::Fail, 0, true, true, "rw-failed R -1"},
        {"nothing loaded", AdsMode::Ok, 0, false, true, "rw-failed R -24"},
        {"not initialised", AdsMode::Ok, 0, true, false, "rw-failed R -5"},
        {"no fill", AdsMode::None, 0, true, true, "rw-failed R -24"},
    };
    for (const Case& c : cases) {
        // A fresh world per row keeps the mode, the forced-failure count and loaded adverts from
        // leaking into the next case.
        World world;
        AdSimulator& ads = AdSimulator::Install(world, AdSimulatorOptions::Headless());
        ads.SetMode(c.mode);
        ads.FailNextDisplays(c.failNext);
        CallLog log;
        ads.Notifications().rewardedDisplayFailed.Add(
            [&](const std::string& unit, const AdError& e, const AdInfo&) {
                log.push_back("rw-failed " + unit + " " + std::to_string(e.code));
            });
        // If an advert were displayed after all, this line would join the log and break the exact
        // comparison below.
        ads.Notifications().rewardedDisplayed.Add(
            [&](const std::string&, const AdInfo&) { log.push_back("shown"); });
        if (c.init) ads.InitializeSdk();
        if (c.load) ads.LoadRewardedAd("R");
        world.StepFrames(30);
        ads.ShowRewardedAd("R", "P");
        world.StepFrames(1);
        EXPECT_EQ(log, CallLog{c.expected}) << c.name;
        EXPECT_FALSE(ads.IsRewardedAdReady("R")) << c.name;
    }
}

TEST_F(AdSimulatorTest, AFailedDisplayThenAGoodOne) {
    Make(AdSimulatorOptions::Headless());
    StartAndLoad();
    // The count covers a single display, so the second show below succeeds without resetting
    // anything.
    ads_->FailNextDisplays(1);
    ads_->ShowInterstitial("I", "NEXT_STAGE");
    world_.StepFrames(1);
    EXPECT_EQ(TakeLog(), CallLog{"inter-failed I -1"});
    // The failed display used up the loaded advert, so another must be loaded. The show follows
    // with no frame in between and still works with headless timings.
    ads_->LoadInterstitial("I");
    ads_->ShowInterstitial("I", "NEXT_STAGE");
    world_.StepFrames(1);
    EXPECT_EQ(TakeLog(), (CallLog{"inter-shown I NEXT_STAGE", "inter-hidden I NEXT_STAGE"}));
}

TEST_F(AdSimulatorTest, OneAdvertOnScreenAtATime) {
    // Loading stays immediate, but five seconds and no automatic closing keep the rewarded advert
    // on screen when the interstitial is requested.
    AdSimulatorOptions o = AdSimulatorOptions::Headless();
    o.rewardedSeconds = 5;
    o.autoClose = false;
    Make(o);
    StartAndLoad();
    ads_->ShowRewardedAd("R", "A");
    ads_->ShowInterstitial("I", "B");
    world_.StepFrames(1);
    EXPECT_EQ(TakeLog(), (CallLog{"rw-shown R A", "inter-failed I -23"}));
    EXPECT_TRUE(ads_->IsInterstitialReady("I")) << "a refused second show does not use its advert up";
}

TEST_F(AdSimulatorTest, DesktopTimingsAndTheOverlay) {
    Make(AdSimulatorOptions::Desktop());
    ads_->InitializeSdk();
    ads_->LoadRewardedAd("R");
    world_.StepSeconds(1.4);
    EXPECT_FALSE(ads_->IsRewardedAdReady("R"));
    // Readiness must fall between 1.4 s and 1.6 s after the request, counting start-up and loading
    // together.
    world_.StepSeconds(0.2);
    EXPECT_TRUE(ads_->IsRewardedAdReady("R"));
    EXPECT_EQ(TakeLog(), CallLog{"initialized"});

    ads_->ShowRewardedAd("R", "ADD_SAVE_WINGS");
    // The overlay exists as soon as the show is requested, although the notifications wait for a
    // frame step.
    GameObject* overlay = ads_->OverlayObject();
    ASSERT_NE(overlay, nullptr);
    std::vector<Label*> labels;
    overlay->FindAllInChildren<Label>(labels);
    // Reads a label's current text by its object's name, so the countdown can be checked again
    // later without another search.
    auto text = [&](const char* name) -> std::string {
        for (Label* l : labels)
            if (l->Owner().Name() == name) return l->Text();
        return "<none>";
    };
    EXPECT_EQ(text("Title"), "Advertisement");
    EXPECT_EQ(text("Placement"), "ADD_SAVE_WINGS");
    EXPECT_EQ(text("Countdown"), "Reward in 5 s");
    // 5 - 2.5 leaves 2.5 s, which is displayed rounded up as 3.
    world_.StepSeconds(2.5);
    EXPECT_EQ(text("Countdown"), "Reward in 3 s");
    // 5.5 s have now passed, beyond the 5 s countdown: the reward is delivered while the advert is
    // still open, and no hidden line appears yet.
    world_.StepSeconds(3);
    EXPECT_EQ(text("Countdown"), "Reward granted");
    EXPECT_TRUE(ads_->IsShowing()) << "on the desktop the player closes the advert";
    EXPECT_EQ(TakeLog(), (CallLog{"rw-shown R ADD_SAVE_WINGS", "reward R 1"}));

    overlay->FindInChildren<Button>()->Press();  // the advert panel: a click
    std::vector<Button*> buttons;
    overlay->FindAllInChildren<Button>(buttons);
    // The search returns the close control last, after the advert panel that the line above
    // pressed; the name check guards that order.
    ASSERT_EQ(buttons.back()->Owner().Name(), "Close");
    buttons.back()->Press();
    world_.StepFrames(2);
    EXPECT_EQ(TakeLog(), (CallLog{"rw-clicked R ADD_SAVE_WINGS", "rw-hidden R ADD_SAVE_WINGS"}));
    EXPECT_EQ(ads_->OverlayObject(), nullptr);
}

TEST_F(AdSimulatorTest, ClosingEarly) {
    Make(AdSimulatorOptions::Desktop());
    ads_->InitializeSdk();
    ads_->LoadRewardedAd("R");
    ads_->LoadInterstitial("I");
    // Two seconds cover start-up and both loads with desktop timings.
    world_.StepSeconds(2);
    log_.clear();

    // A rewarded advert skipped before its countdown ends closes without the reward.
    ads_->ShowRewardedAd("R", "P");
    world_.StepSeconds(1);
    // Only 1 of the 5 seconds has passed, so the log must hold no reward line.
    ads_->PressClose();
    world_.StepFrames(1);
    EXPECT_EQ(TakeLog(), (CallLog{"rw-shown R P", "rw-hidden R P"}));

    // An interstitial's close control waits for its countdown.
    ads_->ShowInterstitial("I", "Q");
    world_.StepFrames(1);
    GameObject* close = nullptr;
    std::vector<Button*> buttons;
    // The close control is inactive until the countdown ends, so inactive objects are included in
    // the search.
    ads_->OverlayObject()->FindAllInChildren<Button>(buttons, /*includeInactive=*/true);
    for (Button* b : buttons)
        if (b->Owner().Name() == "Close") close = &b->Owner();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->ActiveSelf());
    // This early press must be ignored, not remembered: the advert is still showing a second
    // later, and the final log holds a single hidden line.
    ads_->PressClose();
    world_.StepSeconds(1);
    EXPECT_TRUE(ads_->IsShowing());
    // About 3.1 s after the show, the countdown is over and the close control has become active.
    world_.StepSeconds(2.1);
    EXPECT_TRUE(close->ActiveSelf());
    ads_->PressClose();
    world_.StepFrames(1);
    EXPECT_EQ(TakeLog(), (CallLog{"inter-shown I Q", "inter-hidden I Q"}));
}

TEST_F(AdSimulatorTest, BannerAtTheBottomOnceLoaded) {
    Make(AdSimulatorOptions::Desktop());
    ads_->ShowBanner("B");  // not created: nothing
    EXPECT_FALSE(ads_->IsBannerShown("B"));
    ads_->InitializeSdk();
    ads_->CreateBanner("B", BannerPosition::BottomCenter);
    ads_->SetBannerBackgroundColor("B", Color{0, 0, 0, 1});
    // The request is remembered while the banner loads; it appears later without a second
    // ShowBanner call.
    ads_->ShowBanner("B");
    EXPECT_EQ(ads_->BannerObject(), nullptr) << "drawn once loaded";
    world_.StepSeconds(2);
    EXPECT_TRUE(ads_->IsBannerShown("B"));
    GameObject* banner = ads_->BannerObject();
    ASSERT_NE(banner, nullptr);
    Image* strip = banner->FindInChildren<Image>();
    ASSERT_NE(strip, nullptr);
    // Full alpha and zero red show that the colour set before loading reached the strip once it
    // was built.
    EXPECT_EQ(strip->GetColor().a, 1.0f);
    EXPECT_EQ(strip->GetColor().r, 0.0f);
    ads_->HideBanner("B");
    // Checked after a frame, so removal of the banner object need not be immediate.
    world_.StepFrames(1);
    EXPECT_EQ(ads_->BannerObject(), nullptr);
}

TEST(AdsMode, ParsesTheOptionValues) {
    EXPECT_EQ(ParseAdsMode("ok"), AdsMode::Ok);
    EXPECT_EQ(ParseAdsMode("fail"), AdsMode::Fail);
    EXPECT_EQ(ParseAdsMode("none"), AdsMode::None);
    // Matching is case-sensitive, and a value that is not recognised gives nullopt instead of
    // falling back to a mode.
    EXPECT_EQ(ParseAdsMode("OK"), std::nullopt);
    EXPECT_EQ(ParseAdsMode(""), std::nullopt);
}

}  // namespace
}  // namespace sb
