/*
 * Checks an animation curve as a function of time and as a list of keys that can be edited, read
 * and written. Values between keys are compared with a separately written Hermite formula, values
 * outside them with the nearest end key. A key is given as time, value, incoming slope and
 * outgoing slope, and the curve keeps its keys sorted by time however they arrive.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/animation/animation_curve.h"
#include "platform/serialization/field_write.h"
#include "platform/serialization/json_read.h"

using namespace platform;

namespace {

// The cubic Hermite segment written out from its definition, to check the curve against.
float Hermite(float p0, float m0, float p1, float m1, float s, float dt) {
    // The variable s runs from 0 to 1 within the segment. At s = 0 the weights a, b, c, d are 1,
    // 0, 0, 0 and give p0; at s = 1 only c is left and gives p1.
    float a = 2 * s * s * s - 3 * s * s + 1;
    float b = s * s * s - 2 * s * s + s;
    float c = -2 * s * s * s + 3 * s * s;
    float d = s * s * s - s * s;
    // Slopes are per unit of time while s spans the whole segment, so they are scaled by its
    // length dt.
    return a * p0 + b * dt * m0 + c * p1 + d * dt * m1;
}

TEST(AnimationCurveTest, EmptyCurveIsZeroAndOneKeyIsItsValueEverywhere) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(-3), 0);
    EXPECT_EQ(empty.Evaluate(5), 0);
    EXPECT_EQ(empty.endTime(), 0);

    // The slopes 3 and -3 have no segment to act on, so they must not affect the result.
    AnimationCurve one({{2, 7, 3, -3}});
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f})
        EXPECT_EQ(one.Evaluate(t), 7) << t;
}

TEST(AnimationCurveTest, PassesThroughKeysAndFollowsHermiteBetween) {
    // Keys out of order on purpose: the curve sorts them.
    AnimationCurve c({{1, 10, -4, 6}, {0, 2, 0, 5}, {3, -1, 2, 0}});
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[0].time, 0);
    EXPECT_EQ(c.keys()[2].time, 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
    EXPECT_FLOAT_EQ(c.Evaluate(3), -1);

    struct Case {
        float t, expected;
    };
    // A segment uses the outgoing slope of its first key and the incoming slope of its second: 5
    // and -4 between times 0 and 1. In the second segment, t = 1.5 gives s = (1.5 - 1) / 2 = 0.25.
    const Case cases[] = {
        {0.25f, Hermite(2, 5, 10, -4, 0.25f, 1)},
        {0.5f, Hermite(2, 5, 10, -4, 0.5f, 1)},
        {0.9f, Hermite(2, 5, 10, -4, 0.9f, 1)},
        // Second segment is two seconds long: the tangents scale with it.
        {1.5f, Hermite(10, 6, -1, 2, 0.25f, 2)},
        {2.6f, Hermite(10, 6, -1, 2, 0.8f, 2)},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-4f) << "t=" << k.t;
}

TEST(AnimationCurveTest, HoldsFirstAndLastValueOutsideTheKeys) {
    // Slopes of 9 at both ends would show at once if the curve were extended past its keys.
    AnimationCurve c({{1, 4, 9, 9}, {2, 8, 9, 9}});
    EXPECT_EQ(c.Evaluate(0), 4);
    EXPECT_EQ(c.Evaluate(-50), 4);
    EXPECT_EQ(c.Evaluate(2.0001f), 8);
    EXPECT_EQ(c.Evaluate(1e6f), 8);
    EXPECT_FLOAT_EQ(c.startTime(), 1);
    EXPECT_FLOAT_EQ(c.endTime(), 2);
    EXPECT_FLOAT_EQ(c.duration(), 1);
}

TEST(AnimationCurveTest, HelpersMakeLinesEasesConstantsAndSteps) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_NEAR(line.Evaluate(0.5f), 2.5f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 7.5f, 1e-5f);

    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    // A cubic with flat ends gives 0.028 here and 0.972 at 0.9.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // starts slower than a line
    EXPECT_GT(ease.Evaluate(0.9f), 0.9f);

    AnimationCurve flat = AnimationCurve::Constant(0, 4, 3);
    EXPECT_EQ(flat.Evaluate(2), 3);

    float inf = std::numeric_limits<float>::infinity();
    // An infinite outgoing slope marks a step: the key's value holds right up to the next key's
    // time. Put through the cubic, it would not give a finite value.
    AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_EQ(step.Evaluate(1), 5);
}

TEST(AnimationCurveTest, EditingKeepsKeysSorted) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 2);
    EXPECT_EQ(c.AddKey({1, 5, 0, 0}), 1);
    EXPECT_EQ(c.AddKey({1, 9, 0, 0}), -1) << "a second key at the same time is refused";
    EXPECT_EQ(c.Evaluate(1), 5);
    // The key at time 0 moves past those at 1 and 2, so its index becomes 2.
    EXPECT_EQ(c.MoveKey(0, {3, -1, 0, 0}), 2);
    EXPECT_EQ(c.keys().front().time, 1);
    EXPECT_EQ(c.Evaluate(3), -1);
    c.RemoveKey(7);  // ignored
    // Drops the key at time 1 and leaves those at 2 and 3.
    c.RemoveKey(0);
    EXPECT_EQ(c.length(), 2);
}

TEST(AnimationCurveTest, ReadsFromJsonSortedAndNamesBadFields) {
    auto j = nlohmann::json::parse(
        R"({"keys":[{"time":2,"value":30},{"time":0,"value":-30,"outTangent":1}]})");
    AnimationCurve c;
    JsonReader r("rope.json");
    ASSERT_TRUE(ReadJson(r, j, c)) << r.error();
    EXPECT_EQ(c.Evaluate(0), -30);
    EXPECT_EQ(c.Evaluate(2), 30);
    // The slope must travel with its key when sorting brings that key to the front.
    EXPECT_EQ(c.keys()[0].outTangent, 1);

    AnimationCurve bad = AnimationCurve::Linear(0, 1, 1, 2);
    JsonReader r2("rope.json");
    EXPECT_FALSE(ReadJson(r2, nlohmann::json::parse(R"({"keys":[{"time":"x"}]})"), bad));
    EXPECT_NE(r2.error().find("rope.json"), std::string::npos);
    EXPECT_NE(r2.error().find("time"), std::string::npos);
    EXPECT_EQ(bad.Evaluate(1), 2) << "a failed read leaves the curve as it was";
}

TEST(AnimationCurveTest, WritesWhatItReadsSoCopiedObjectsKeepTheirCurves) {
    struct NoObjects : FieldWriter {
        std::string ObjectName(const SceneObject*) override { return ""; }
    } writer;
    AnimationCurve c({{0, -30, 0, 12}, {1, 30, 5, 0}, {2, -30, 0, 0}});
    nlohmann::json j = WriteCustom(writer, c);
    AnimationCurve back;
    JsonReader r;
    ASSERT_TRUE(ReadJson(r, j, back)) << r.error();
    // The range passes both end keys, 0 and 2, so held values are compared too. Exact equality
    // asks that the numbers survive the trip without rounding.
    for (float t = -0.5f; t < 2.5f; t += 0.1f)
        EXPECT_EQ(back.Evaluate(t), c.Evaluate(t)) << t;
}

}  // namespace
