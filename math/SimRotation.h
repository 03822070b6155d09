#pragma once

#include <glm/gtc/quaternion.hpp>

// The rotations the simulation builds from angles, on the game's own float functions: GLM's versions
// call the C library's sine and cosine, whose last bit differs between the desktop and the browser.
namespace SimMath {

// The rotation of `angle` radians about the unit `axis`.
glm::quat AngleAxis(float angle, const glm::vec3& axis);
// The rotation a share `t` of the way from `a` to `b` along the shorter arc, at constant speed.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace SimMath
