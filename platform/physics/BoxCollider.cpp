#include "platform/physics/BoxCollider.h"

#include "platform/assets/Fields.h"

ColliderShape BoxCollider::Shape(glm::vec3 scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center * scale;
    // A mirrored object still occupies a box of positive size.
    shape.halfExtents = glm::abs(size * scale) * 0.5f;
    return shape;
}

void BoxCollider::Describe(FieldTable<BoxCollider>& t) {
    DescribeCommon(t);
    t.Field("size", &BoxCollider::size);
}
