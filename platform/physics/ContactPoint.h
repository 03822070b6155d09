#pragma once

#include <glm/glm.hpp>

// One point where two colliders touch, seen from the collider that receives the event.
struct ContactPoint {
    glm::vec3 point{0.0f};    // world position, midway between the two surfaces
    glm::vec3 normal{0.0f};   // unit normal pointing away from the other collider
    float separation = 0.0f;  // negative while the surfaces overlap
};
