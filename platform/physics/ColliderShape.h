#pragma once

#include <glm/glm.hpp>
#include <vector>

// The plain description of a collider's volume that the physics world builds its own shape from: sizes
// with the object's scale already applied, in the object's rotated frame, centred on `center`.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};       // offset from the object's origin, scaled, in the object's rotated frame
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere and capsule
    float height = 2.0f;          // capsule, end to end, caps included
    int axis = 1;                 // capsule: 0 = x, 1 = y, 2 = z
    std::vector<glm::vec3> vertices;  // mesh, scaled
    std::vector<int> indices;         // mesh, three per triangle

    bool operator==(const ColliderShape&) const = default;
};
