// The screens' rules that need no scene: the snapping row's closest position, the roulette's zones,
// the win-skin progress, the shuffle and the compact coin text.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Random.h"
#include "ui/screens/CharacterScreen.h"
#include "ui/screens/FloatToUiExtension.h"
#include "ui/screens/ListRandomizer.h"
#include "ui/screens/MagnetScrollRect.h"
#include "ui/screens/Roulette.h"

namespace sb {
namespace {

// The nearest position wins by distance, and a tie goes to the lower index: -116.5 is 116.5 from
// both 0 and -233, so index 0 is expected, while -600 is 134 from -466 but 99 from -699, so index
// 3.
TEST(MagnetRow, ClosestPositionSnapsAtTheEndsAndTiesToTheLowerIndex) {
    const std::vector<float> positions = {0, -233, -466, -699};
    struct Case {
        float target;
        int index;
        float value;
    } cases[] = {
        {120, 0, 0},                                           // a fling beyond the first position
        {0, 0, 0},       {-100, 0, 0},       {-116.5f, 0, 0},  // exactly halfway: the lower index
        {-117, 1, -233}, {-349.5f, 1, -233}, {-600, 3, -699},
        {-699, 3, -699}, {-5000, 3, -699},  // beyond the last position
    };
    for (const Case& c : cases) {
        // Starts at 1, which is no position in the row, so the check on it passes only if the call
        // writes the snapped value.
        float value = 1;
        EXPECT_EQ(MagnetScrollRect::FindClosestValue(positions, c.target, value), c.index) << c.target;
        EXPECT_EQ(value, c.value) << c.target;
    }
    // An empty row must still give index 0 and overwrite the value with 0.
    float value = 1;
    EXPECT_EQ(MagnetScrollRect::FindClosestValue({}, -300, value), 0);
    EXPECT_EQ(value, 0);
}

// Each zone includes its lower bound and excludes its upper one: 66.9 gives 5, 67 gives 4. Below
// 350 every case passes a current multiplier unlike the expected one, so returning it unchanged
// would fail; from 350 on it must come back as it was.
TEST(Roulette, MultiplierZonesAndTheUnchangedZoneAt350AndAbove) {
    struct Case {
        float x;
        int current, expected;
    } cases[] = {{0, 2, 5},   {66.9f, 2, 5},  {67, 5, 4},  {185.9f, 3, 4}, {186, 4, 3}, {281.9f, 4, 3},
                 {282, 3, 2}, {349.9f, 5, 2}, {350, 2, 2}, {350, 5, 5},    {480, 3, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(Roulette::MultiplierAt(c.x, c.current), c.expected) << c.x;
}

// Progress is measured against cost - 1 and clamped to 0..1: 4 of 6 is 4/5, or 80 percent. A cost
// of 1 would divide by zero and must give 0, and the largest int32 counter must reach 100 without
// overflowing.
TEST(CharacterScreen, ProgressPercentAndFraction) {
    struct Case {
        int32_t counter, cost;
        int percent;
        float fraction;
    } cases[] = {{0, 6, 0, 0},   {1, 6, 20, 0.2f},       {4, 6, 80, 0.8f}, {5, 6, 100, 1},
                 {6, 6, 100, 1}, {0, 1, 0, 0},           {3, 1, 0, 0},     {1, 4, 33, 1.0f / 3},
                 {-2, 6, 0, 0},  {2147483647, 2, 100, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterScreen::Percent(c.counter, c.cost), c.percent) << c.counter << "/" << c.cost;
        EXPECT_FLOAT_EQ(CharacterScreen::Fraction(c.counter, c.cost), c.fraction)
            << c.counter << "/" << c.cost;
    }
}

TEST(ListRandomizer, ShufflesKeepTheSetAndChangeTheOrder) {
    const std::vector<int> amounts = {25, 50, 75, 100, 150, 200, 300, 500, 1000};
    Random random(7);
    std::vector<std::vector<int>> orders;
    for (int i = 0; i < 6; ++i) {
        // Each round shuffles a fresh copy, while the generator carries on from the round before.
        std::vector<int> list = amounts;
        ListRandomizer::Shuffle(list, random);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, amounts);
        orders.push_back(list);
    }
    // std::unique drops only adjacent duplicates, so equal orders must be sorted together before
    // the distinct ones are counted.
    std::sort(orders.begin(), orders.end());
    EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1);
    std::vector<int> one = {4};
    ListRandomizer::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
}

// The unit is picked before rounding, so 999999 stays in thousands and 999.999 rounds up to
// "1000K" rather than becoming "1M". At most two decimals show, without trailing zeros.
TEST(FloatToUiExtension, CompactCoinText) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, "0"},           {0.5, "0.5"},      {999, "999"},    {1000, "1K"}, {1500, "1.5K"},
                 {1234567, "1.23M"}, {999999, "1000K"}, {2.5e9, "2.5B"}, {-40, "-40"}, {3e12, "3T"}};
    for (const Case& c : cases)
        EXPECT_EQ(FloatToUiExtension::ToUiFormat(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace sb
