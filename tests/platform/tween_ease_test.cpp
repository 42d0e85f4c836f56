/*
 * Checks the easing curves, which map progress from 0 to 1 onto an eased value. Ends are tested
 * exactly for all enum values up to the last, single interior points against written-out formulas,
 * and the families against their own In curve through symmetry. The loops cast integers to the
 * enum and therefore depend on the order in which its values are declared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/vec.h"
#include "platform/tween/ease.h"

using namespace platform;

namespace {

// Upper bound of the loops below; a curve added after InOutBounce would not be visited until this
// is moved.
constexpr int kLastEase = static_cast<int>(Ease::InOutBounce);

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int e = 0; e <= kLastEase; ++e) {
        SCOPED_TRACE(e);
        // Exact comparison on purpose. The plain exponential 2^(10t - 10) gives about 0.00098 at t
        // = 0, so such a curve needs its ends handled separately.
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f);
    }
}

TEST(TweenEase, InteriorValuesMatchTheirFormulas) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The usual overshoot constant. With it InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 =
    // -0.088, below the start value, so results may leave the range 0 to 1.
    const float back = 1.70158f;
    // OutBounce is made of parabolas: 0.2 lies in the first, 7.5625 * t * t = 0.3025, and 0.5 in
    // the second, which gives 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
        {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
        {Ease::InOutSine, 0.25f, (1 - std::cos(kPi / 4)) / 2},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.75f, 1 - 4 * 0.25f * 0.25f * 0.25f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1 - 0.03125f},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutExpo, 0.1f, 1 - std::pow(2.0f, -1.0f)},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, (back + 1) * 0.125f - back * 0.25f},
        {Ease::OutElastic, 0.1f, std::pow(2.0f, -1.0f) * std::sin((1 - 0.75f) * 2 * kPi / 3) + 1},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::Unset, 0.5f, 0.75f},  // plays as the default ease, OutQuad
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEase, FamiliesAreMirrorsOfTheirInCurve) {
    // For each family (In, Out, InOut at 2 + 3k): Out(t) = 1 - In(1 - t), InOut(0.5) = 0.5 and
    // InOut(t) = In(2t) / 2 on the first half.
    for (int in = static_cast<int>(Ease::InSine); in <= kLastEase; in += 3) {
        Ease In = static_cast<Ease>(in), Out = static_cast<Ease>(in + 1),
             InOut = static_cast<Ease>(in + 2);
        SCOPED_TRACE(in);
        for (float t : {0.1f, 0.3f, 0.45f, 0.8f}) {
            EXPECT_NEAR(Evaluate(Out, t), 1 - Evaluate(In, 1 - t), 1e-4f) << t;
        }
        EXPECT_NEAR(Evaluate(InOut, 0.5f), 0.5f, 1e-4f);
        // Elastic in-out uses its own period, so only the others halve exactly.
        if (In != Ease::InElastic && In != Ease::InBack) {
            EXPECT_NEAR(Evaluate(InOut, 0.2f), Evaluate(In, 0.4f) / 2, 1e-4f);
        }
    }
}

TEST(TweenEase, OnlyListedValuesAreKnown) {
    EXPECT_TRUE(IsKnownValue(Ease::Unset));
    EXPECT_TRUE(IsKnownValue(Ease::InOutBounce));
    EXPECT_FALSE(IsKnownValue(static_cast<Ease>(32)));
    EXPECT_FALSE(IsKnownValue(static_cast<Ease>(-1)));
    // An unlisted value evaluates as linear, unlike Unset, which eases.
    EXPECT_NEAR(Evaluate(static_cast<Ease>(99), 0.3f), 0.3f, 1e-6f);
}

}  // namespace
