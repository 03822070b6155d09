#pragma once

#include "platform/physics/Collider.h"

// A capsule collider along one local axis (`direction` 0 = x, 1 = y, 2 = z): `height` runs from tip to tip,
// caps included, and is never shorter than the diameter. The axis scale scales the height, the larger of
// the other two the radius.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape Shape(glm::vec3 scale) const override;
    static void Describe(FieldTable<CapsuleCollider>& t);
};
