// Animation curves: Hermite evaluation between keys, clamping outside them, key ordering, the
// convenience shapes, and the JSON form with its error messages.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/AnimationCurve.h"

namespace sb {
namespace {

// Runs curves built from a few keys, or from the shape factories, through tables of times and
// compares the results with values worked out by hand. ExpectCurve walks such a table, and tests
// that need a formula or an exact match call Evaluate themselves. Later tests check which keys the
// constructor and AddKey accept, then send curves through ToJson and Parse, where a failed Parse
// returns no curve and explains itself in its error argument.
struct EvalCase {
    float t;
    float expected;
};

// The tolerance is absolute, so large values may need a wider one. A mismatch does not stop the
// loop, and each failure names its t.
void ExpectCurve(const AnimationCurve& curve, std::initializer_list<EvalCase> cases, float tol = 1e-5f) {
    for (const EvalCase& c : cases)
        EXPECT_NEAR(c.expected, curve.Evaluate(c.t), tol) << "at t = " << c.t;
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    AnimationCurve none;
    EXPECT_EQ(0, none.Length());
    ExpectCurve(none, {{-5, 0}, {0, 0}, {3, 0}});

    // The key fields are time, value, in tangent and out tangent. The steep slopes must have no
    // effect, because one key forms no segment.
    AnimationCurve one({Keyframe{2, 7, 100, -100}});
    EXPECT_EQ(1, one.Length());
    ExpectCurve(one, {{-1e6f, 7}, {2, 7}, {2.5f, 7}, {1e6f, 7}});
}

TEST(AnimationCurve, HermiteReproducesACubicBetweenKeys) {
    // f(t) = t^3 - 2t^2 + 3 has f(1) = 2, f'(1) = -1, f(3) = 12, f'(3) = 15. A Hermite segment with those
    // values and slopes is that cubic exactly; a segment longer than 1 shows that the slopes are scaled
    // by its length.
    AnimationCurve curve({Keyframe{1, 2, 0, -1}, Keyframe{3, 12, 15, 0}});
    auto f = [](float t) { return t * t * t - 2 * t * t + 3; };
    // At t = 2, halfway along a segment of length 2, the terms are 1 - 0.25 + 6 - 3.75 = 3, which
    // is f(2). With unscaled slopes the sum would be 1 - 0.125 + 6 - 1.875 = 5.
    for (float t : {1.0f, 1.25f, 1.5f, 2.0f, 2.7f, 3.0f})
        EXPECT_NEAR(f(t), curve.Evaluate(t), 1e-4f) << t;
    // Outside the keys the end values hold (no extrapolation of the cubic).
    ExpectCurve(curve, {{0, 2}, {-10, 2}, {3.5f, 12}, {100, 12}});
}

TEST(AnimationCurve, PicksTheSegmentAroundT) {
    // Flat tangents: each segment is a smooth step from one key's value to the next.
    AnimationCurve curve({Keyframe{0, 0}, Keyframe{1, 10}, Keyframe{3, 4}, Keyframe{4, 4}});
    ExpectCurve(curve, {{0, 0},
                        {0.5f, 5},
                        {1, 10},
                        {2, 7},           // middle of the 10 -> 4 segment
                        {1.5f, 9.0625f},  // a quarter of the way: 10 - 6 * 0.15625
                        {3, 4},
                        {3.5f, 4},
                        {4, 4}});
}

TEST(AnimationCurve, ConvenienceShapes) {
    ExpectCurve(AnimationCurve::Linear(0, 0, 1, 10),
                {{-1, 0}, {0, 0}, {0.25f, 2.5f}, {0.5f, 5}, {1, 10}, {2, 10}});
    ExpectCurve(AnimationCurve::Linear(2, 1, 4, -3), {{2, 1}, {3, -1}, {3.5f, -2}, {4, -3}});
    // Points given right to left describe the same line.
    EXPECT_EQ(AnimationCurve::Linear(0, 0, 1, 10), AnimationCurve::Linear(1, 10, 0, 0));
    // Equal times leave no width to divide by, so there is no slope; the second value, 9, is
    // expected everywhere.
    ExpectCurve(AnimationCurve::Linear(1, 5, 1, 9), {{0, 9}, {1, 9}, {2, 9}});

    ExpectCurve(AnimationCurve::Constant(0, 2, 3.5f), {{-1, 3.5f}, {1, 3.5f}, {5, 3.5f}});

    // Ease in and out: slow at both ends, symmetric around the middle.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    ExpectCurve(ease, {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}});
    EXPECT_LT(ease.Evaluate(0.01f), 0.01f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValue) {
    // An infinite slope cannot go through the Hermite sum, since infinity times a zero weight is
    // NaN. Such a tangent, out of the left key or into the right one, holds the left value until
    // the right key's time is reached.
    AnimationCurve step({Keyframe{0, 1, 0, INFINITY}, Keyframe{1, 5, 0, 0}});
    ExpectCurve(step, {{0, 1}, {0.5f, 1}, {0.999f, 1}, {1, 5}});
    AnimationCurve stepIn({Keyframe{0, 1, 0, 0}, Keyframe{1, 5, -INFINITY, 0}});
    EXPECT_EQ(1.0f, stepIn.Evaluate(0.5f));
}

TEST(AnimationCurve, NanTimeGivesTheFirstValue) {
    // Comparisons with NaN are false, so checks for t before the first key or after the last do
    // not catch it by themselves.
    EXPECT_EQ(2.0f, AnimationCurve::Linear(0, 2, 1, 4).Evaluate(NAN));
}

TEST(AnimationCurve, KeysAreKeptSortedAndUniqueByTime) {
    AnimationCurve curve(
        {Keyframe{2, 20}, Keyframe{0, 0}, Keyframe{1, 10}, Keyframe{1, 99}, Keyframe{NAN, 5}});
    // Five keys go in and three remain: the second key at time 1 and the one at NaN are dropped.
    // The assert guards the indexing below.
    ASSERT_EQ(3, curve.Length());
    EXPECT_EQ((Keyframe{0, 0}), curve.Keys()[0]);
    EXPECT_EQ((Keyframe{1, 10}), curve.Keys()[1]);  // the first of the two keys at time 1
    EXPECT_EQ((Keyframe{2, 20}), curve.Keys()[2]);

    // The index is the key's place after the earlier additions, or -1 when it is refused. 1.5 goes
    // to 2 in {0, 1, 2}, -1 then goes to the front, and 9 lands behind five keys.
    struct Add {
        Keyframe key;
        int index;
    } adds[] = {{{1.5f, 15}, 2}, {{-1, -10}, 0}, {{9, 90}, 5}, {{1, 0}, -1}, {{INFINITY, 0}, -1}};
    for (const Add& a : adds)
        EXPECT_EQ(a.index, curve.AddKey(a.key)) << "time " << a.key.time;
    EXPECT_EQ(6, curve.Length());
    for (int i = 1; i < curve.Length(); ++i)
        EXPECT_LT(curve.Keys()[i - 1].time, curve.Keys()[i].time);
    EXPECT_FLOAT_EQ(10.0f, curve.Evaluate(1));  // the rejected duplicate did not replace the key
}

TEST(AnimationCurveJson, WritesTheDocumentedShape) {
    nlohmann::json expected = nlohmann::json::parse(R"({"keys":[
        {"time":0.0,"value":0.0,"inTangent":2.0,"outTangent":2.0},
        {"time":1.0,"value":2.0,"inTangent":2.0,"outTangent":2.0}]})");
    EXPECT_EQ(expected, AnimationCurve::Linear(0, 0, 1, 2).ToJson());
    EXPECT_EQ(nlohmann::json::parse(R"({"keys":[]})"), AnimationCurve().ToJson());
}

TEST(AnimationCurveJson, RoundTripKeepsEveryBit) {
    // JSON numbers cannot express infinity, so the infinite tangents need a written form of their
    // own that Parse turns back into the same float.
    AnimationCurve curve({Keyframe{0.1f, -3.75f, 1e-7f, 0.3333333f}, Keyframe{0.7f, 1e20f, -2.5f, INFINITY},
                          Keyframe{12345.678f, 0, -INFINITY, 0}});
    std::string text = curve.ToJson().dump();
    std::string error;
    std::optional<AnimationCurve> back = AnimationCurve::Parse(text, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(curve, *back);
    EXPECT_EQ(AnimationCurve(), AnimationCurve::Parse(R"({"keys":[]})", error));
}

TEST(AnimationCurveJson, TangentsAreOptional) {
    std::string error;
    auto curve =
        AnimationCurve::Parse(R"({"keys":[{"time":0,"value":1},{"time":2,"value":3,"inTangent":1}]})", error);
    ASSERT_TRUE(curve.has_value()) << error;
    EXPECT_EQ((Keyframe{0, 1, 0, 0}), curve->Keys()[0]);
    EXPECT_EQ((Keyframe{2, 3, 1, 0}), curve->Keys()[1]);
}

TEST(AnimationCurveJson, RejectsBadInputNamingTheField) {
    // Each expected text starts with the path of the offending part. 1e300 is a valid double but
    // too large for a float. Equal times, which the constructor thins out without complaint, are
    // an error here.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"([])", "curve: expected an object"},
        {R"({})", "keys: missing"},
        {R"({"keys":3})", "keys: expected an array"},
        {R"({"keys":[],"speed":1})", "curve: unknown field \"speed\""},
        {R"({"keys":[1]})", "keys[0]: expected an object"},
        {R"({"keys":[{"value":1}]})", "keys[0].time: missing"},
        {R"({"keys":[{"time":0}]})", "keys[0].value: missing"},
        {R"({"keys":[{"time":"0","value":1}]})", "keys[0].time: expected a number, got string"},
        {R"({"keys":[{"time":0,"value":true}]})", "keys[0].value: expected a number, got boolean"},
        {R"({"keys":[{"time":0,"value":null}]})", "keys[0].value: expected a number, got null"},
        {R"({"keys":[{"time":0,"value":1e300}]})", "keys[0].value: number out of range"},
        {R"({"keys":[{"time":"Infinity","value":0}]})", "keys[0].time: expected a number"},
        {R"({"keys":[{"time":0,"value":0,"inTangent":"Inf"}]})", "keys[0].inTangent: expected a number"},
        {R"({"keys":[{"time":0,"value":0,"outTangent":[1]}]})", "keys[0].outTangent: expected a number"},
        {R"({"keys":[{"time":0,"value":0,"tangent":1}]})", "keys[0]: unknown field \"tangent\""},
        {R"({"keys":[{"time":1,"value":0},{"time":0,"value":0}]})",
         "keys[1].time: keys must be in increasing time order (0 follows 1)"},
        {R"({"keys":[{"time":0,"value":0},{"time":1,"value":0},{"time":1,"value":5}]})",
         "keys[2].time: keys must be in increasing time order"},
        {R"({"keys":[{"time":0,"value":0})", "curve: malformed JSON"},
        {"", "curve: malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(AnimationCurve::Parse(c.text, error).has_value());
        // rfind with position 0 can match only at the start, so the table holds prefixes and a
        // message may go on with further details.
        EXPECT_EQ(0u, error.rfind(c.error, 0)) << "error was: " << error;
    }
}

}  // namespace
}  // namespace sb
