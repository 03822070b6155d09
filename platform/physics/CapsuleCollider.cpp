/*
 * Turns a capsule's settings and its object's scale into the shape physics uses, and lists its
 * fields.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <stdexcept>

#include "platform/assets/Fields.h"

ColliderShape CapsuleCollider::Shape(glm::vec3 scale) const {
    if (direction < 0 || direction > 2)
        throw std::invalid_argument("CapsuleCollider::Shape: direction must be 0, 1 or 2");
    glm::vec3 s = glm::abs(scale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = direction;
    shape.center = center * scale;
    // The wider of the two cross axes counts: direction 1, radius 0.5 and scale (2, 3, 1) give
    // 1.0.
    shape.radius = std::abs(radius) * std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
    // Height includes both round ends, so it is never below two radii.
    shape.height = std::max(std::abs(height) * s[direction], 2.0f * shape.radius);
    return shape;
}

void CapsuleCollider::Describe(FieldTable<CapsuleCollider>& t) {
    DescribeCommon(t);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction, FromTo(0, 2));
}
