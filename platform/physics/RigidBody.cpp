#include "platform/physics/RigidBody.h"

#include "platform/assets/Fields.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Finite.h"

RigidBody::~RigidBody() {
    Leave();
}

void RigidBody::OnCreate() {
    _physics = &engine().physics;
    _physics->Add(*this);
}

void RigidBody::OnDestroyed() {
    Leave();
}

void RigidBody::Leave() {
    if (_physics)
        _physics->Remove(*this);
    _physics = nullptr;
}

void RigidBody::SetVelocity(glm::vec3 v) {
    RequireFinite(v, "RigidBody::SetVelocity: the velocity");
    if (isKinematic)
        return;
    _velocity = v;
    _motionChanged = true;
}

void RigidBody::SetAngularVelocity(glm::vec3 w) {
    RequireFinite(w, "RigidBody::SetAngularVelocity: the angular velocity");
    if (isKinematic)
        return;
    _angularVelocity = w;
    _motionChanged = true;
}

void RigidBody::AddVelocityChange(glm::vec3 change) {
    RequireFinite(change, "RigidBody::AddVelocityChange: the change");
    if (isKinematic)
        return;
    _velocity += change;
    _motionChanged = true;
}

void RigidBody::Describe(FieldTable<RigidBody>& t) {
    t.Field("mass", &RigidBody::mass);
    t.Field("isKinematic", &RigidBody::isKinematic);
    t.Field("useGravity", &RigidBody::useGravity);
    t.Field("maxAngularVelocity", &RigidBody::maxAngularVelocity);
    t.Field("freezeRotationX", &RigidBody::freezeRotationX);
    t.Field("freezeRotationY", &RigidBody::freezeRotationY);
    t.Field("freezeRotationZ", &RigidBody::freezeRotationZ);
}
