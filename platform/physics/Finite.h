#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>

// Values handed to the physics and navigation layers are checked here, before they reach a library that
// would quietly turn them into garbage: a NaN or an infinity is a caller's mistake.
inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Throws std::invalid_argument naming `what` unless every component of `value` is finite.
template <class T>
void RequireFinite(const T& value, const char* what) {
    if (!IsFinite(value))
        throw std::invalid_argument(std::string(what) + " is not finite");
}
