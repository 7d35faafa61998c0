// The subscription and rate-us turns over won levels for several intervals (the defaults give offers
// after 5, 10, ... and prompts after 6, 12, 18, 24, 36 but not 30), the shared interval the ad
// manager reads, the dummy offer's order of events, log line and callback, and teardown.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "toolkit/DummyRateUs.h"
#include "toolkit/DummySubscription.h"
#include "toolkit/RateUsManager.h"
#include "toolkit/SubscriptionsManager.h"
#include "toolkit/TarnGamesLoger.h"
#include "toolkit/ToolkitTestWorld.h"

namespace sb {
namespace {

using testing::ToolkitTestWorld;
using testing::ToolkitWorldOptions;
using Levels = std::vector<int>;

// Runs the subscription and rate-us managers in a local test world and checks at which levels they
// act. A completed level is raised as a "Win" or "Fail" event, the managers react, and the dummies
// leave a "SubscriptionShow" event or a log line that the tests record. The intervals come from
// the settings the world is built with. The two level events are added before the managers, which
// listen to them, are made.
ToolkitWorldOptions Intervals(int subscription, int rateUs) {
    ToolkitWorldOptions o;
    o.settings = {{"_subscriptionSettings", {{"showSubscriptionEvery", subscription}}},
                  {"_rateUsSettings", {{"shouldShowRateUsEveryNLevels", rateUs}}}};
    return o;
}

TEST(SubscriptionsManager, OffersAndPromptsFollowTheirTurns) {
    struct Case {
        int subscription, rateUs, levels;
        Levels offers, prompts;
    };
    // Where both turns fall on one level the offer wins and the prompt is dropped: 30 divides by 5
    // and by 6, so the first case has no prompt at 30. With interval 0 offers are off and the
    // prompt at 30 returns. With prompts at each level, 5 and 10 are the ones lost.
    const Case cases[] = {
        {5, 6, 36, {5, 10, 15, 20, 25, 30, 35}, {6, 12, 18, 24, 36}},
        {0, 6, 36, {}, {6, 12, 18, 24, 30, 36}},
        {5, 1, 11, {5, 10}, {1, 2, 3, 4, 6, 7, 8, 9, 11}},
        {5, 0, 10, {5, 10}, {}},
    };
    for (const Case& c : cases) {
        ToolkitTestWorld env(Intervals(c.subscription, c.rateUs));
        EventsObserver& o = env.Observer();
        TwoArgAction win = o.AddEvent("Win");
        TwoArgAction fail = o.AddEvent("Fail");
        DummySubscription subscription(env.world);
        DummyRateUs rateUs(env.world);
        RateUsManager rateUsManager(env.world, rateUs);
        SubscriptionsManager subscriptionManager(env.world, subscription);
        // Declared outside the loop because the listener below captures it by reference and
        // records the level being played when the offer appears.
        int level = 0;
        Levels offers, prompts;
        // Registered once the dummy and its manager exist, because this event comes and goes with
        // them, as the teardown test shows.
        o.RegisterAction("SubscriptionShow",
                         TwoArgAction([&](const std::string&, const std::any&) { offers.push_back(level); }));
        TarnGamesLogerPrinting printing;
        LogCapture log;
        for (level = 1; level <= c.levels; ++level) {
            // Keeps the check below to the current level; otherwise one prompt would be counted
            // again at the levels after it.
            log.Clear();
            // Failed levels count like won ones.
            (level % 7 == 0 ? fail : win)("LevelComplete", std::any(std::to_string(level)));
            if (log.Contains("Tried to show Rate us via dummy")) prompts.push_back(level);
        }
        const std::string name = std::to_string(c.subscription) + "/" + std::to_string(c.rateUs);
        EXPECT_EQ(offers, c.offers) << name;
        EXPECT_EQ(prompts, c.prompts) << name;
    }
}

TEST(SubscriptionsManager, TheIntervalIsSharedWithTheAdManager) {
    struct Case {
        int interval;
        Levels turns;  // of 1..10
    };
    for (const Case& c : {Case{5, {5, 10}}, Case{0, {}}, Case{3, {3, 6, 9}}}) {
        ToolkitTestWorld env(Intervals(c.interval, 6));
        DummySubscription subscription(env.world);
        auto turns = [&] {
            Levels t;
            for (int level = 1; level <= 10; ++level)
                if (SubscriptionsManager::CanShowSubscription(env.world, level)) t.push_back(level);
            return t;
        };
        // The interval belongs to the world. The last case expects 5 here although the case before
        // it configured 0, so nothing carries over from an earlier world.
        EXPECT_EQ(turns(), (Levels{5, 10})) << "5 until a manager is made";
        SubscriptionsManager manager(env.world, subscription);
        EXPECT_EQ(turns(), c.turns) << c.interval;
    }
    // The settings refuse negative intervals; the rule itself takes them as their absolute value.
    EXPECT_TRUE(IsTurn(8, -4));
    // 6 leaves a remainder of 2 when divided by 4, so it is no turn, while 8 leaves 0.
    EXPECT_FALSE(IsTurn(6, -4));
    // In C++ the plain expression INT32_MIN % -1 is undefined, because the quotient 2147483648
    // does not fit in 32 bits. The rule has to avoid it and still answer that this is a turn.
    EXPECT_TRUE(IsTurn(INT32_MIN, -1)) << "the extreme remainder does not overflow";
}

TEST(SubscriptionsManager, AnOfferRaisesItsEventsAroundTheLogLineAndTheCallback) {
    ToolkitTestWorld env;
    EventsObserver& o = env.Observer();
    DummySubscription subscription(env.world);
    SubscriptionsManager manager(env.world, subscription);
    std::vector<std::string> order;
    // The lambda copies `name`, since the loop variable is gone by the time the events are raised;
    // `order` is captured by reference and outlives the calls.
    for (const char* name : {"SubscriptionShow", "SubscriptionClosed"})
        o.RegisterAction(name,
                         TwoArgAction([&order, name](const std::string& label, const std::any& payload) {
                             order.push_back(std::string(name) + " " + label + " " +
                                             std::any_cast<const std::string&>(payload));
                         }));
    TarnGamesLogerPrinting printing;
    LogCapture log;
    // The log line is not an event, so the callback looks for it at the moment it is called. That
    // places the line before the callback in the recorded order.
    manager.FirstSubscription([&] {
        order.push_back(log.Contains("[DummySubscription]Subscription shown")
                            ? "callback after the log line"
                            : "callback before the log line");
    });
    EXPECT_EQ(order,
              (std::vector<std::string>{"SubscriptionShow SubscriptionShow 1", "callback after the log line",
                                        "SubscriptionClosed SubscriptionClosed 1"}));
    order.clear();
    // Without a callback the two events are still raised, which leaves two entries in place of
    // three.
    manager.FirstSubscription(nullptr);  // the start-up passes none
    EXPECT_EQ(order.size(), 2u);
}

TEST(SubscriptionsManager, TeardownTakesItsListenersAndEventsBack) {
    ToolkitTestWorld env;
    EventsObserver& o = env.Observer();
    TwoArgAction win = o.AddEvent("Win");
    TwoArgAction fail = o.AddEvent("Fail");
    {
        // Leaving this scope destroys the objects in reverse order, so the managers go before the
        // dummies they were given.
        DummySubscription subscription(env.world);
        DummyRateUs rateUs(env.world);
        RateUsManager rateUsManager(env.world, rateUs);
        SubscriptionsManager manager(env.world, subscription);
        // Counted while the managers live, so the zeros after the scope show that listeners were
        // removed and not that none were registered.
        EXPECT_EQ(o.ListenerCount("Win"), 2u);
        EXPECT_EQ(o.ListenerCount("Fail"), 2u);
    }
    EXPECT_EQ(o.ListenerCount("Win"), 0u);
    EXPECT_EQ(o.ListenerCount("Fail"), 0u);
    EXPECT_FALSE(o.HasEvent("SubscriptionShow"));
    EXPECT_FALSE(o.HasEvent("SubscriptionClosed"));
}

}  // namespace
}  // namespace sb
