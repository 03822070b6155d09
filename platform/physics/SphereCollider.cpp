/*
 * Turns a sphere's fields and its object's scale into a collider shape.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/assets/Fields.h"

ColliderShape SphereCollider::Shape(glm::vec3 scale) const {
    glm::vec3 s = glm::abs(scale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // The centre keeps the scale's sign, the radius doesn't: scale (-2, 1, 1) turns radius 0.5
    // into 1.
    shape.center = center * scale;
    shape.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    return shape;
}

void SphereCollider::Describe(FieldTable<SphereCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &SphereCollider::radius);
}
