/*
 * Computes directions from degrees and lattice cells of a square spiral, keeping no state.
 */
#include "services/MathUtil.h"

#include <cmath>
#include "math/SimMath.h"

glm::vec2 MathUtil::AngularPos(float angle) {
    float r = angle * 0.017453292f;
    return {SimMath::Cos(r), SimMath::Sin(r)};
}

glm::vec2 MathUtil::SpiralPos(int i) {
    if (i == -1)
        return {0.0f, 0.0f};
    float n = static_cast<float>(i + 1);
    // Ring c holds 8c cells, and d counts along it: i = 0 gives c = 1, d = 1, s = 0, cell (0, -1).
    float c = std::floor((std::sqrt(n) - 1.0f) * 0.5f) + 1.0f;
    float d = std::fmod(n - 8.0f * c * (c - 1.0f) * 0.5f, 8.0f * c);
    float e = 2.0f * c;
    float s = std::floor(d / e);
    if (s == 0.0f)
        return {d - c, -c};
    if (s == 1.0f)
        return {c, std::fmod(d, e) - c};
    if (s == 2.0f)
        return {c - std::fmod(d, e), c};
    if (s == 3.0f)
        return {-c, c - std::fmod(d, e)};
    return {0.0f, 0.0f};
}
