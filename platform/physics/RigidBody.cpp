/*
 * Holds the motion that code asks of a body until a physics step takes it up. The setters touch
 * only fields and flags, and the last call wins between motion and sleep. OnCreate registers the
 * body with the engine's physics, and Leave undoes that.
 */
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

// Runs from both OnDestroyed and the destructor; clearing the pointer makes the second call do
// nothing.
void RigidBody::Leave() {
    if (_physics)
        _physics->Remove(*this);
    _physics = nullptr;
}

void RigidBody::SetVelocity(glm::vec3 v) {
    // Checked before the kinematic test, so a NaN throws even where the call would be ignored.
    RequireFinite(v, "RigidBody::SetVelocity: the velocity");
    if (isKinematic)
        return;
    _velocity = v;
    _motionChanged = true;
    _sleepAsked = false;
}

void RigidBody::SetAngularVelocity(glm::vec3 w) {
    RequireFinite(w, "RigidBody::SetAngularVelocity: the angular velocity");
    if (isKinematic)
        return;
    _angularVelocity = w;
    _motionChanged = true;
    _sleepAsked = false;
}

void RigidBody::AddVelocityChange(glm::vec3 change) {
    RequireFinite(change, "RigidBody::AddVelocityChange: the change");
    if (isKinematic)
        return;
    _velocity += change;
    _motionChanged = true;
    _sleepAsked = false;
}

void RigidBody::Sleep() {
    if (isKinematic || !canSleep)
        return;
    _sleepAsked = true;
    // Drops motion set earlier but not yet taken up, which would otherwise compete with the sleep.
    _motionChanged = false;
}

void RigidBody::Describe(FieldTable<RigidBody>& t) {
    t.Field("mass", &RigidBody::mass);
    t.Field("isKinematic", &RigidBody::isKinematic);
    t.Field("useGravity", &RigidBody::useGravity);
    t.Field("maxAngularVelocity", &RigidBody::maxAngularVelocity, AtLeast(0));
    t.Field("freezeRotationX", &RigidBody::freezeRotationX);
    t.Field("freezeRotationY", &RigidBody::freezeRotationY);
    t.Field("freezeRotationZ", &RigidBody::freezeRotationZ);
    t.Check([](const TemplateValue& body) {
        auto mass = body.Member("mass");
        auto kinematic = body.Member("isKinematic");
        // An absent isKinematic counts as false, as the field's default does: mass 0 alone fails,
        // mass 0 with isKinematic true passes.
        if (mass && !(kinematic && kinematic->AsBool()) && mass->AsFloat() <= 0.0f)
            mass->Fail("must be above 0 for a body that is not kinematic");
    });
}
