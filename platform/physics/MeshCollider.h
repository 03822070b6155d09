#pragma once

#include <vector>

#include "platform/physics/Collider.h"

// A static triangle mesh collider: `vertices` in the object's local space and `indices`, three per
// triangle. It never joins a body's shape; on a moving body it follows its object without pushing, which
// suits level geometry and triggers, not tumbling props.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;

    // Throws std::invalid_argument when an index is out of range or the index count is not a multiple of 3.
    ColliderShape Shape(glm::vec3 scale) const override;
    static void Describe(FieldTable<MeshCollider>& t);
};
