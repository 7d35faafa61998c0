// Value types: vectors, colours, integers (rounded, held in range) and a type of one's own.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "TweenFixture.h"

namespace sb {
// A type made tweenable by its own traits: a hue that blends the short way round the circle.
struct Hue {
    float degrees = 0;
};
template <>
struct TweenTraits<Hue> {
    static Hue Lerp(const Hue& a, const Hue& b, float t) {
        float d = std::fmod(b.degrees - a.degrees + 540.0f, 360.0f) - 180.0f;
        return {std::fmod(a.degrees + d * t + 360.0f, 360.0f)};
    }
    static float Distance(const Hue& a, const Hue& b) { return std::fabs(b.degrees - a.degrees); }
};
}  // namespace sb

namespace sb::tweentest {
namespace {

struct Values : Component {
    Vector2 v2;
    Color color = Color::Black();
    int count = 0;
    Hue hue{350};
};

class TweenValueTypes : public ::testing::Test {
protected:
    World world;
    TweenEngine& engine = TweenEngine::Install(world);
    Values& v = world.CreateObject("v").Add<Values>();
};

TEST_F(TweenValueTypes, VectorsAndColoursBlendPerComponent) {
    Values* p = &v;
    engine
        .To(
            v, [p] { return p->v2; }, [p](Vector2 x) { p->v2 = x; }, Vector2{4, -2}, 1.0f)
        .SetEase(Ease::Linear);
    engine
        .To(
            v, [p] { return p->color; }, [p](Color c) { p->color = c; }, Color{1, 0.5f, 0, 0}, 1.0f)
        .SetEase(Ease::Linear);
    world.StepFrames(30);
    EXPECT_NEAR(v.v2.x, 2.0f, 1e-3f);
    EXPECT_NEAR(v.v2.y, -1.0f, 1e-3f);
    EXPECT_NEAR(v.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(v.color.g, 0.25f, 1e-3f);
    EXPECT_NEAR(v.color.a, 0.5f, 1e-3f);
}

TEST_F(TweenValueTypes, IntegersRoundAndAnOvershootStaysInRange) {
    Values* p = &v;
    v.count = INT_MAX - 10;
    engine
        .To(
            v, [p] { return p->count; }, [p](int x) { p->count = x; }, INT_MAX, 1.0f)
        .SetEase(Ease::OutBack);
    world.StepFrames(30);
    EXPECT_EQ(v.count, INT_MAX);  // OutBack passes the end half-way: held at the largest int
    world.StepFrames(30);
    EXPECT_EQ(v.count, INT_MAX);
}

TEST_F(TweenValueTypes, ATypeWithItsOwnTraits) {
    Values* p = &v;
    engine
        .To(
            v, [p] { return p->hue; }, [p](Hue h) { p->hue = h; }, Hue{30}, 1.0f)
        .SetEase(Ease::Linear);
    world.StepFrames(30);
    EXPECT_NEAR(v.hue.degrees, 10.0f, 1e-2f);  // 350 -> 30 goes through 0, not 180
}

}  // namespace
}  // namespace sb::tweentest
