#pragma once

#include <glm/glm.hpp>

class Collider;

// Where a ray meets a collider.
struct RayHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // the surface normal at the hit
    float distance = 0.0f;   // from the ray's origin
};
