/*
 * Computes the eased fraction for a named curve. EaseValue pins both ends, then evaluates one
 * closed formula per curve, with the in-out powers and the bounces sharing the two helpers. No
 * state is kept between calls, so a tween can jump to any position and get the same value as by
 * playing there.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>
#include "math/SimMath.h"

namespace {
constexpr float pi = std::numbers::pi_v<float>;
constexpr float backOvershoot = 1.70158f;
// Each half of the in-out curve is scaled by 0.5, which would also halve the overshoot. The larger
// factor makes up for it: both forms pass the ends by about 0.1.
constexpr float backInOutOvershoot = backOvershoot * 1.525f;
// Radians per unit of 10t: one full wave spans 3 units, or 0.3 of the play.
constexpr float elasticPeriod = 2.0f * pi / 3.0f;
constexpr float elasticInOutPeriod = 2.0f * pi / 4.5f;

// Four parabolas of equal steepness. Since n equals d squared, the first reaches 1 at t = 1/d.
// Each later arc is shifted to its lowest point, and the added constant is its height there, so
// neighbours meet at 1: at t = 2/d the second gives 0.25 + 0.75. Changing one constant alone opens
// a jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The in-out form of a power curve: the in curve over the first half, its mirror over the second.
float InOutPower(float t, float power) {
    return t < 0.5f ? 0.5f * SimMath::Pow(2.0f * t, power)
                    : 1.0f - 0.5f * SimMath::Pow(2.0f - 2.0f * t, power);
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // The exponential and elastic formulas miss their end points by a hair; pin them.
    if (t <= 0.0f)
        return 0.0f;
    // Past this check t lies strictly between 0 and 1, which the square roots and powers below
    // need to stay on non-negative input.
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - SimMath::Cos(t * pi / 2.0f);
        case Ease::OutSine:
            return SimMath::Sin(t * pi / 2.0f);
        case Ease::InOutSine:
            return -(SimMath::Cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - SimMath::Pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return InOutPower(t, 3.0f);
        case Ease::InQuart:
            return SimMath::Pow(t, 4.0f);
        case Ease::OutQuart:
            return 1.0f - SimMath::Pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return InOutPower(t, 4.0f);
        case Ease::InQuint:
            return SimMath::Pow(t, 5.0f);
        case Ease::OutQuint:
            return 1.0f - SimMath::Pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return InOutPower(t, 5.0f);
        case Ease::InExpo:
            return SimMath::Pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - SimMath::Pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? SimMath::Pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - SimMath::Pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            return (backOvershoot + 1.0f) * t * t * t - backOvershoot * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (backOvershoot + 1.0f) * u * u * u + backOvershoot * u * u;
        }
        case Ease::InOutBack: {
            float s = backInOutOvershoot;
            if (t < 0.5f) {
                float u = 2.0f * t;
                return u * u * ((s + 1.0f) * u - s) / 2.0f;
            }
            float u = 2.0f * t - 2.0f;
            // Here u runs from -1 to 0. At -1 the bracket is -1, giving (-1 + 2) / 2 = 0.5, where
            // the first half ends.
            return (u * u * ((s + 1.0f) * u + s) + 2.0f) / 2.0f;
        }
        case Ease::InElastic:
            // The offset 10.75 puts the sine at -1 when t = 1, a quarter wave before zero, so the
            // negated product ends on 1.
            return -SimMath::Pow(2.0f, 10.0f * t - 10.0f) *
                   SimMath::Sin((t * 10.0f - 10.75f) * elasticPeriod);
        case Ease::OutElastic:
            return SimMath::Pow(2.0f, -10.0f * t) * SimMath::Sin((t * 10.0f - 0.75f) * elasticPeriod) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(SimMath::Pow(2.0f, 20.0f * t - 10.0f) *
                                SimMath::Sin((20.0f * t - 11.125f) * elasticInOutPeriod)) /
                                  2.0f
                            : SimMath::Pow(2.0f, -20.0f * t + 10.0f) *
                                      SimMath::Sin((20.0f * t - 11.125f) * elasticInOutPeriod) / 2.0f +
                                  1.0f;
        case Ease::InBounce:
            // The out curve with time and value both reversed.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half plays a whole bounce at double speed and half height: t = 0.25 gives (1 -
            // OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enumeration, which then eases linearly.
    return t;
}
