/*
 * Compares the SimMath functions with the C library's long-double results and the SimMath
 * rotations with GLM's. Dense sweeps measure the error in units in the last place, so one limit of
 * 1 fits large and small results alike, and each sweep reports only its worst argument. The sweeps
 * stay in ordinary ranges; zeros, infinities, poles and NaN are checked separately against exact
 * values. The quaternions are compared component by component within a small tolerance, which also
 * fixes their sign.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "math/SimMath.h"
#include "math/SimRotation.h"

namespace {

// Spelled out as a constant because the table of special values uses it both as argument and as
// expected result.
constexpr float inf = std::numeric_limits<float>::infinity();

// How many floats lie between a and b: 0 for the same value, 1 for neighbours.
std::int64_t UlpsApart(float a, float b) {
    // Maps the bit pattern to an integer that grows with the float. Negative floats have the sign
    // bit set and their raw bits run backwards, so they are mirrored: -0.0 has the bits of the
    // smallest int32 and becomes 0, the same as +0.0, and the next float below it becomes -1. The
    // result is 64-bit because the distance between two floats of opposite sign can exceed 32
    // bits.
    auto ordered = [](float f) {
        std::int32_t i;
        // Copying the bytes reads the bits without breaking the aliasing rules, as a pointer cast
        // would.
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? std::int64_t{std::numeric_limits<std::int32_t>::min()} - i : std::int64_t{i};
    };
    return std::llabs(ordered(a) - ordered(b));
}

// One function of a single float argument, paired with its long-double counterpart and the closed
// range in which both are sampled.
struct Sweep {
    std::string name;
    std::function<float(float)> ours;
    std::function<long double(long double)> truth;
    float from, to;
};

// Every function within an ulp of the long-double truth over the arguments a game meets, sampled densely.
TEST(SimMath, EachFunctionIsWithinAnUlpOverItsRange) {
    // The ranges keep away from places where one ulp means little: Tan stops at 1.5, short of its
    // pole near 1.5708, and the logarithms start above 0. The exponent 2.7f is widened from float
    // for the truth, so both sides raise to the same rounded number rather than one to 2.7f and
    // the other to 2.7.
    const std::vector<Sweep> sweeps = {
        {"Sin", [](float x) { return SimMath::Sin(x); }, [](long double x) { return std::sin(x); }, -100.0f,
         100.0f},
        {"Cos", [](float x) { return SimMath::Cos(x); }, [](long double x) { return std::cos(x); }, -100.0f,
         100.0f},
        {"Tan", [](float x) { return SimMath::Tan(x); }, [](long double x) { return std::tan(x); }, -1.5f,
         1.5f},
        {"Asin", [](float x) { return SimMath::Asin(x); }, [](long double x) { return std::asin(x); }, -1.0f,
         1.0f},
        {"Acos", [](float x) { return SimMath::Acos(x); }, [](long double x) { return std::acos(x); }, -1.0f,
         1.0f},
        {"Atan", [](float x) { return SimMath::Atan(x); }, [](long double x) { return std::atan(x); }, -50.0f,
         50.0f},
        {"Exp", [](float x) { return SimMath::Exp(x); }, [](long double x) { return std::exp(x); }, -80.0f,
         80.0f},
        {"Log", [](float x) { return SimMath::Log(x); }, [](long double x) { return std::log(x); }, 1e-6f,
         1e6f},
        {"Exp2", [](float x) { return SimMath::Exp2(x); }, [](long double x) { return std::exp2(x); }, -60.0f,
         60.0f},
        {"Log2", [](float x) { return SimMath::Log2(x); }, [](long double x) { return std::log2(x); }, 1e-6f,
         1e6f},
        {"Pow(x, 2.7)", [](float x) { return SimMath::Pow(x, 2.7f); },
         [](long double x) { return std::pow(x, static_cast<long double>(2.7f)); }, 0.0f, 20.0f},
        {"Pow(2, x)", [](float x) { return SimMath::Pow(2.0f, x); },
         [](long double x) { return std::pow(2.0L, x); }, -30.0f, 30.0f},
    };
    constexpr int samples = 200000;
    for (const Sweep& s : sweeps) {
        std::int64_t worst = 0;
        float worstAt = s.from;
        for (int i = 0; i <= samples; ++i) {
            // Both ends are sampled, as i runs from 0 to samples inclusive. The truth is then
            // taken at this already rounded x, so rounding in the spacing never counts as an error
            // of the function.
            float x = s.from + (s.to - s.from) * (static_cast<float>(i) / samples);
            // The truth is rounded to the nearest float first, so a distance of 0 means correctly
            // rounded and 1 means the neighbouring float.
            float truth = static_cast<float>(s.truth(x));
            std::int64_t apart = UlpsApart(s.ours(x), truth);
            if (apart > worst) {
                worst = apart;
                worstAt = x;
            }
        }
        // One check per function after its whole sweep, so a failure gives the worst argument once
        // instead of up to 200001 messages.
        EXPECT_LE(worst, 1) << s.name << " is " << worst << " ulps off at " << worstAt;
    }
}

TEST(SimMath, Atan2IsWithinAnUlpAllRound) {
    std::int64_t worst = 0;
    for (int i = -300; i <= 300; ++i) {
        for (int j = -300; j <= 300; ++j) {
            // The grid of 601 by 601 points covers all four quadrants, both axes (i or j is 0) and
            // the origin, with y up to about 111 and x up to 123 either way.
            float y = 0.37f * static_cast<float>(i), x = 0.41f * static_cast<float>(j);
            float truth =
                static_cast<float>(std::atan2(static_cast<long double>(y), static_cast<long double>(x)));
            worst = std::max(worst, UlpsApart(SimMath::Atan2(y, x), truth));
        }
    }
    EXPECT_LE(worst, 1);
}

// A computed value beside the one it must equal; the calls are made while the table is being
// built, and the name is what a failure prints.
struct Exact {
    std::string name;
    float got, want;
};

// The values callers count on exactly: zeros keep their sign, whole powers are whole, edges are the C
// library's.
TEST(SimMath, SpecialValuesAreTheCLibrarys) {
    const float pi = 3.14159265358979f;
    const std::vector<Exact> cases = {
        {"Sin(0)", SimMath::Sin(0.0f), 0.0f},
        {"Sin(-0)", SimMath::Sin(-0.0f), -0.0f},
        {"Cos(0)", SimMath::Cos(0.0f), 1.0f},
        {"Exp(0)", SimMath::Exp(0.0f), 1.0f},
        {"Exp(-200)", SimMath::Exp(-200.0f), 0.0f},
        {"Exp(200)", SimMath::Exp(200.0f), inf},
        {"Log(1)", SimMath::Log(1.0f), 0.0f},
        {"Log(0)", SimMath::Log(0.0f), -inf},
        {"Log(inf)", SimMath::Log(inf), inf},
        {"Log2(8)", SimMath::Log2(8.0f), 3.0f},
        {"Log2(0.125)", SimMath::Log2(0.125f), -3.0f},
        {"Exp2(3)", SimMath::Exp2(3.0f), 8.0f},
        {"Exp2(-10)", SimMath::Exp2(-10.0f), 1.0f / 1024.0f},
        {"Pow(2, 10)", SimMath::Pow(2.0f, 10.0f), 1024.0f},
        {"Pow(-2, 3)", SimMath::Pow(-2.0f, 3.0f), -8.0f},
        {"Pow(-2, 2)", SimMath::Pow(-2.0f, 2.0f), 4.0f},
        {"Pow(0, 2)", SimMath::Pow(0.0f, 2.0f), 0.0f},
        {"Pow(0, -1)", SimMath::Pow(0.0f, -1.0f), inf},
        {"Pow(-0, -1)", SimMath::Pow(-0.0f, -1.0f), -inf},
        {"Pow(x, 0)", SimMath::Pow(std::nanf(""), 0.0f), 1.0f},
        {"Pow(0.5, inf)", SimMath::Pow(0.5f, inf), 0.0f},
        {"Pow(-1, inf)", SimMath::Pow(-1.0f, inf), 1.0f},
        {"Acos(1)", SimMath::Acos(1.0f), 0.0f},
        {"Acos(-1)", SimMath::Acos(-1.0f), pi},
        {"Asin(1)", SimMath::Asin(1.0f), pi / 2.0f},
        {"Atan(inf)", SimMath::Atan(inf), pi / 2.0f},
        {"Atan2(0, -1)", SimMath::Atan2(0.0f, -1.0f), pi},
        {"Atan2(-0, -1)", SimMath::Atan2(-0.0f, -1.0f), -pi},
        {"Atan2(0, -0)", SimMath::Atan2(0.0f, -0.0f), pi},
        {"Atan2(-0, 0)", SimMath::Atan2(-0.0f, 0.0f), -0.0f},
        {"Atan2(1, 0)", SimMath::Atan2(1.0f, 0.0f), pi / 2.0f},
        {"Atan2(-1, -0)", SimMath::Atan2(-1.0f, -0.0f), -pi / 2.0f},
        {"Atan2(inf, -inf)", SimMath::Atan2(inf, -inf), 3.0f * pi / 4.0f},
        {"Atan2(2, inf)", SimMath::Atan2(2.0f, inf), 0.0f},
    };
    for (const Exact& c : cases) {
        // Zeros of either sign compare equal, so this check alone would let Sin(-0) return +0; the
        // signbit check after it tells the two apart.
        EXPECT_EQ(c.got, c.want) << c.name;
        EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.name << " has the wrong sign";
    }
    // NaN equals nothing, itself included, so these results cannot go in the table above. They
    // come from arguments outside a function's domain, such as Asin(1.5), and from NaN passed in.
    for (float nan : {SimMath::Sin(inf), SimMath::Cos(-inf), SimMath::Tan(inf), SimMath::Asin(1.5f),
                      SimMath::Acos(-1.01f), SimMath::Log(-1.0f), SimMath::Pow(-2.0f, 0.5f),
                      SimMath::Atan2(std::nanf(""), 1.0f), SimMath::Exp(std::nanf(""))}) {
        EXPECT_TRUE(std::isnan(nan));
    }
}

// The rotations agree with GLM's, which they stand in for.
TEST(SimRotation, AngleAxisAndSlerpMatchGlms) {
    // An angle-axis quaternion has unit length only if its axis does, hence the normalizing.
    const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    for (float angle : {-7.0f, -3.1f, -0.4f, 0.0f, 0.001f, 1.2f, 3.14159f, 6.0f}) {
        // The angles include a turn of more than a full circle (-7), none at all and a tiny one. A
        // quaternion and its negative are the same rotation, yet the components are compared
        // directly, so the sign must match GLM's too.
        glm::quat ours = SimMath::AngleAxis(angle, axis), theirs = glm::angleAxis(angle, axis);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ours[i], theirs[i], 1e-6f) << angle;
    }
    const glm::quat a = glm::angleAxis(0.4f, axis), b = glm::angleAxis(-2.6f, glm::vec3(0, 1, 0));
    // The targets pick the different paths of a slerp. The dot product of a and b is positive, so
    // -b makes it negative and needs the flip to the shorter way round; a itself and the angle
    // 0.40001 leave almost no angle between the ends, where dividing by its sine would break down.
    for (const glm::quat& to : {b, -b, a, glm::angleAxis(0.40001f, axis)}) {
        for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
            glm::quat ours = SimMath::Slerp(a, to, t), theirs = glm::slerp(a, to, t);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(ours[i], theirs[i], 2e-6f) << t;
        }
    }
}

}  // namespace
