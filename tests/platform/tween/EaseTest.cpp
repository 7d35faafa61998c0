// Ease curves at fixed points, the default ease, and the punch wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/tween/Ease.h"

namespace sb {
namespace {

// Evaluates the ease curves and the punch wave as pure functions, with no world or engine. Each
// EaseCase row pairs an ease with its expected values at a quarter, half and three quarters of the
// way, and a separate loop runs through the enum for end points and out-of-range input. The punch
// wave is sampled densely instead, because its extremes matter more than its value at a given
// point.
struct EaseCase {
    Ease ease;
    float at25, at50, at75;
};

// For example, OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. OutElastic already exceeds 1 at the
// half-way point, so results are not confined to 0..1.
TEST(Ease, ValuesAtFixedPoints) {
    // Expected values worked out from each curve's closed form.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
        {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
        {Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        {Ease::OutElastic, 0.9116117f, 1.015625f, 1.0055243f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.75f), c.at75, 1e-5f);
    }
}

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndClampsOutside) {
    // Relies on the enum running without gaps from 0 to OutBounce. An ease added after OutBounce
    // would not be covered until this bound moves.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        SCOPED_TRACE(e);
        const Ease ease = static_cast<Ease>(e);
        // Compared exactly: a curve built from sines or powers could miss 0 or 1 by a rounding
        // error, and a tween would then not land on its end value.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(ease, -3.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 7.0f), 1.0f);
        // NaN fails every ordered comparison, so a simple range clamp could let it through. It has
        // to count as the start.
        EXPECT_EQ(EvaluateEase(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(Ease, OutElasticOvershootsThenSettles) {
    // At 0.1 the decay factor is 2^-1 = 0.5 and the sine is sin(30 degrees) = 0.5, giving 1 +
    // 0.25.
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.1f), 1.25f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.99f), 1.0f, 1e-3f);
}

TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(PunchWave, ZeroAtBothEndsAndElasticityLimitsTheBackSwing) {
    struct Case {
        float elasticity;
        float lowest;  // the deepest back swing may not go below this
    };
    for (const Case c : {Case{1.0f, -1.0f}, Case{0.5f, -0.5f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.elasticity);
        EXPECT_EQ(PunchWave(0.0f, 10, c.elasticity), 0.0f);
        EXPECT_EQ(PunchWave(1.0f, 10, c.elasticity), 0.0f);
        float lo = 0, hi = 0;
        for (int i = 1; i < 1000; ++i) {
            const float w = PunchWave(i / 1000.0f, 10, c.elasticity);
            lo = std::min(lo, w);
            hi = std::max(hi, w);
        }
        EXPECT_GT(hi, 0.8f);  // the first swing goes nearly the full strength
        EXPECT_GE(lo, c.lowest - 1e-6f);
        // With elasticity 0 the limit is 0 and lo starts at 0, so a strict comparison could not
        // hold. For 0.5 the wave must drop below -0.35, which shows that it really swings back.
        if (c.elasticity > 0) {
            EXPECT_LT(lo, c.lowest * 0.7f);
        }
    }
}

}  // namespace
}  // namespace sb
