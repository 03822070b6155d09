#pragma once

#include "platform/physics/Collider.h"

// A sphere collider. A non-uniform scale stretches nothing: the largest scale axis scales the radius.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape Shape(glm::vec3 scale) const override;
    static void Describe(FieldTable<SphereCollider>& t);
};
