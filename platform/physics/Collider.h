#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/ColliderShape.h"
#include "platform/scene/Component.h"

class Physics;
class RigidBody;
template <class T>
class FieldTable;

// A volume that takes part in physics: it pushes and is pushed, or, as a trigger, only reports what enters
// it; queries find it either way. Its layer is its object's layer. A solid collider moves with the
// RigidBody on its object or on the nearest ancestor that has one, and is part of that body's shape;
// without a body it is static, and moving its object by hand moves it. Triggers and mesh colliders always
// keep a volume of their own that follows their object. A disabled collider (enabled false, or its object
// inactive) takes part in nothing.
class Collider : public Component {
public:
    ~Collider() override;

    // A volume squashed flat on an axis has no finite physics shape, so templates refuse a zero scale here.
    static constexpr bool needsNonZeroScale = true;

    glm::vec3 center{0.0f};  // offset from the object's origin, in its local space
    bool isTrigger = false;

    // The body this collider moves with (its object's or the nearest ancestor's), or null when it is static.
    RigidBody* attachedRigidBody() const;
    // True while the collider takes part in physics: enabled, on an active object, not being destroyed.
    bool isLive() const;
    // The volume with the object's scale `scale` applied, for the physics world and the navigation builder.
    virtual ColliderShape Shape(glm::vec3 scale) const = 0;
    // Appends the collider's surface in world space as triangles (three indices each).
    void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;
    // A number that no other collider of this engine shares; contact pairs are keyed by it.
    std::uint64_t id() const { return _id; }

    void OnCreate() override;
    void OnDestroyed() override;

protected:
    template <class T>
    static void DescribeCommon(FieldTable<T>& t);

private:
    void Leave();

    Physics* _physics = nullptr;
    std::uint64_t _id = 0;
};

template <class T>
void Collider::DescribeCommon(FieldTable<T>& t) {
    t.Field("center", static_cast<glm::vec3 T::*>(&Collider::center));
    t.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    t.Field("enabled", static_cast<bool T::*>(&Component::enabled));
}
