#pragma once

#include "platform/physics/Collider.h"

// A box collider: `size` is the full edge length along each local axis, before the object's scale.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    ColliderShape Shape(glm::vec3 scale) const override;
    static void Describe(FieldTable<BoxCollider>& t);
};
