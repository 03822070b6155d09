/*
 * Runs EaseValue through its curves without an engine, so a failure here points at the curve
 * arithmetic and not at the tween timing. The first test sweeps one shared list for the end
 * points, the second compares hand-computed values, and the third samples curves finely to see how
 * far they leave the range 0 to 1. Failures name a curve by its integer value in Ease.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/tween/Ease.h"

namespace {
// Kept by hand: a curve missing from this list is skipped by the end point test without any
// failure.
constexpr Ease allEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousNearBothEnds) {
    for (Ease ease : allEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        // The ends are compared exactly, because the tween tests expect a finished tween to sit on
        // its end value to the last bit.
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        // no jump at the pinned end points (the circular curves are steep there, hence the tiny step)
        EXPECT_NEAR(EaseValue(ease, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(EaseValue(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
        // out of range elapsed fractions hold the ends
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, KnownValuesOfTheCurveFamilies) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand: InOutCubic at 0.75 is 1 - (2 - 1.5)^3 / 2 = 0.9375, InExpo at 0.5 is 2^(5 -
    // 10) = 1/32, InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and OutBounce first touches 1 at
    // 1/2.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f}, {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InCirc, 0.6f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
    // the in-out curves of every family meet at the middle
    for (Ease ease :
         {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
        EXPECT_NEAR(EaseValue(ease, 0.5f), 0.5f, 1e-5f) << static_cast<int>(ease);
}

TEST(Ease, BackAndElasticOvershootWhileTheOthersStayInRange) {
    auto extremes = [](Ease ease) {
        // Starting from 0 and 1 means a curve that stays in range returns exactly that pair; only
        // an overshoot moves either number.
        float low = 0.0f;
        float high = 1.0f;
        for (int i = 0; i <= 1000; ++i) {
            float v = EaseValue(ease, static_cast<float>(i) / 1000.0f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        return std::pair(low, high);
    };
    EXPECT_GT(extremes(Ease::OutBack).second, 1.05f);
    EXPECT_LT(extremes(Ease::InBack).first, -0.05f);
    EXPECT_GT(extremes(Ease::OutElastic).second, 1.05f);
    EXPECT_LT(extremes(Ease::InElastic).first, -0.05f);
    for (Ease ease : {Ease::InSine, Ease::OutQuad, Ease::InOutCubic, Ease::OutExpo, Ease::InOutCirc,
                      Ease::OutBounce, Ease::InOutBounce}) {
        auto [low, high] = extremes(ease);
        EXPECT_GE(low, 0.0f) << static_cast<int>(ease);
        // The top allows a little rounding, while the bottom allows none.
        EXPECT_LE(high, 1.0f + 1e-6f) << static_cast<int>(ease);
    }
}
