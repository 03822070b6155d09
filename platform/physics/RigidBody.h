#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class Physics;
template <class T>
class FieldTable;

// Puts its object under the physics world's control. A dynamic body (the default) falls, is pushed and
// writes its placement back to the object after every step; moving the object by hand teleports it. A
// kinematic body follows its object's transform instead, pushes dynamic bodies out of its way and meets
// other kinematic bodies and static colliders (contacts and triggers), but nothing moves it. The body's
// shape is made of the solid colliders on its object and on descendants without a body of their own.
// Settings are read at every step; a mass or limit that is not a finite positive number is refused then.
class RigidBody : public Component {
public:
    ~RigidBody() override;

    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    float maxAngularVelocity = 7.0f;  // radians per second
    bool freezeRotationX = false;     // rotation locks, per world axis
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    // A dynamic body that may fall asleep once it and all it touches or is joined to have come to rest:
    // asleep it costs nothing and stays put until something runs into it or code sets it moving.
    bool canSleep = false;
    // Out of play: the body meets only static solid scenery and other bodies apart from play, raises no
    // contacts and is left out of queries (see Physics).
    bool apartFromPlay = false;

    // Linear velocity in world units per second; for a kinematic body, how its object moved in the last step.
    glm::vec3 velocity() const { return _velocity; }
    // Sets the velocity of a dynamic body; throws std::invalid_argument for a non-finite vector.
    void SetVelocity(glm::vec3 v);
    // Angular velocity in radians per second about world axes.
    glm::vec3 angularVelocity() const { return _angularVelocity; }
    // Sets the angular velocity of a dynamic body; throws std::invalid_argument for a non-finite vector.
    void SetAngularVelocity(glm::vec3 w);
    // Adds `change` to the velocity at once, whatever the mass; throws std::invalid_argument for a
    // non-finite vector. A kinematic body ignores it.
    void AddVelocityChange(glm::vec3 change);
    // Puts a dynamic body that canSleep to sleep at the next step, its motion stopped; it wakes as any
    // sleeping body does, and motion set by code after the call wins over it. Other bodies ignore it.
    void Sleep();
    // Whether a dynamic body slept through the last step.
    bool isAsleep() const { return _asleep; }

    void OnCreate() override;
    void OnDestroyed() override;
    static void Describe(FieldTable<RigidBody>& t);

private:
    friend class Physics;
    void Leave();

    Physics* _physics = nullptr;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    bool _motionChanged = false;  // set by code since the last step, so the world takes it up
    bool _sleepAsked = false;
    bool _asleep = false;
};
