// Random numbers: the pinned sequences that make runs reproducible on every platform, the bounds of the
// range mappings, and their uniformity.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/core/Random.h"

namespace sb {
namespace {

// Reference outputs computed from the generators' published descriptions (splitmix64 seeding,
// xoshiro128**). A change here changes every seeded run and every recorded replay.
TEST(Random, SeededSequencesArePinned) {
    struct Case {
        uint64_t seed;
        std::array<uint32_t, 5> outputs;
    } cases[] = {
        {0, {3737715805u, 2584255861u, 2876756834u, 3286328325u, 1553311962u}},
        {42, {1776835114u, 4165204688u, 17111135u, 2317295270u, 2792088233u}},
        {UINT64_MAX, {477689756u, 2493998634u, 555695776u, 607808419u, 61340979u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        Random r(c.seed);
        for (uint32_t expected : c.outputs)
            EXPECT_EQ(expected, r.NextUInt32());
        // Seeding again restarts the same sequence.
        r.Seed(c.seed);
        EXPECT_EQ(c.outputs[0], r.NextUInt32());
    }
    EXPECT_EQ(Random(0).NextUInt32(), Random().NextUInt32());

    Random r(7);
    std::vector<int> drawn;
    for (int i = 0; i < 10; ++i)
        drawn.push_back(r.RangeInt(-3, 10));
    EXPECT_EQ((std::vector<int>{2, 1, 6, 7, 3, 0, 7, -3, -2, 1}), drawn);
}

TEST(Random, RangeIntStaysInsideItsBounds) {
    struct Case {
        int min, maxExclusive;
    } cases[] = {{0, 1},
                 {0, 3},
                 {-5, 5},
                 {INT_MIN, INT_MAX},
                 {INT_MIN, INT_MIN + 2},
                 {INT_MAX - 1, INT_MAX},
                 {-1, 0},
                 {1000000, 1000007}};
    Random r(123);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.maxExclusive << ")");
        for (int i = 0; i < 2000; ++i) {
            int v = r.RangeInt(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
        }
    }
}

TEST(Random, EmptyOrReversedIntRangeGivesMin) {
    const int cases[][2] = {
        {5, 5}, {5, 4}, {0, -1}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
    Random r(1);
    for (const auto& c : cases)
        EXPECT_EQ(c[0], r.RangeInt(c[0], c[1])) << c[0] << ", " << c[1];
}

TEST(Random, RangeIntIsUniform) {
    // Six buckets, 60000 draws: each bucket within 3% of its share (about 4.5 standard deviations, with
    // a fixed seed the figure is the same on every run). Every value of a small range appears.
    constexpr int kBuckets = 6, kDraws = 60000;
    int counts[kBuckets] = {};
    Random r(99);
    for (int i = 0; i < kDraws; ++i)
        ++counts[r.RangeInt(0, kBuckets)];
    for (int count : counts)
        EXPECT_NEAR(count, kDraws / kBuckets, kDraws / kBuckets * 0.03);

    // A range whose span does not divide 2^32 and is large: the rejection step keeps the halves even.
    const int span = 0x60000000;  // 1.5 * 2^30
    int lowHalf = 0;
    for (int i = 0; i < kDraws; ++i)
        lowHalf += r.RangeInt(0, span) < span / 2;
    EXPECT_NEAR(lowHalf, kDraws / 2, kDraws * 0.015);
}

TEST(Random, FloatsIncludeBothBounds) {
    // Seeds whose first draw is the lowest and the highest of the 2^24 steps.
    constexpr uint64_t kLowestSeed = 3054910, kHighestSeed = 19333426;
    EXPECT_EQ(0.0f, Random(kLowestSeed).Value01());
    EXPECT_EQ(1.0f, Random(kHighestSeed).Value01());
    struct Case {
        float min, max;
    } cases[] = {{-0.5f, 0.5f}, {1.3f, 2.2f}, {0.1f, 0.3f},   {-FLT_MAX, FLT_MAX},
                 {5, -5},       {2, 2},       {1e-30f, 1e30f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        EXPECT_EQ(c.min, Random(kLowestSeed).RangeFloat(c.min, c.max));
        EXPECT_EQ(c.max, Random(kHighestSeed).RangeFloat(c.min, c.max));
        Random r(5);
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        for (int i = 0; i < 2000; ++i) {
            float v = r.RangeFloat(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(Random, FloatsAreUniform) {
    constexpr int kDraws = 50000;
    Random r(2024);
    double sum = 0;
    int below = 0;
    for (int i = 0; i < kDraws; ++i) {
        float v = r.RangeFloat(1.3f, 2.2f);
        sum += v;
        below += v < 1.525f;  // first quarter
    }
    EXPECT_NEAR(sum / kDraws, 1.75, 0.01);
    EXPECT_NEAR(below, kDraws / 4, kDraws * 0.01);
}

TEST(Random, ClockSeedsDifferBetweenCalls) {
    EXPECT_NE(Random::ClockSeed(), Random::ClockSeed());
    Random a = Random::FromClock(), b = Random::FromClock();
    EXPECT_NE(a.NextUInt32(), b.NextUInt32());
}

}  // namespace
}  // namespace sb
