#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/physics/RayHit.h"
#include "platform/scene/Layers.h"

class Collider;
class RigidBody;

// Names one joint between two bodies; 0 names none.
using JointId = std::uint64_t;

// The physics world of one engine: every live collider and body, stepped at the fixed step. A step takes
// up what code changed since the last one (objects moved by hand, kinematic bodies, sizes, layers, enabled
// flags, velocities), advances the simulation, writes dynamic bodies back to their objects, and then
// delivers the contacts that began in it: OnCollisionBegin when two solid colliders start touching,
// OnTriggerBegin when a trigger is involved, to every enabled component of both objects, once per begin.
// A pair is touching while its contact points last; one that separates and touches again begins again.
// Two colliders without any body never meet (neither do parts of one body), so static scenery raises
// nothing. Queries see the world as it stands at the call, triggers included.
//
// A body apart from play meets the static solid scenery and other such bodies, and nothing else: play
// neither feels it nor sees it, in contacts or in queries, so whether it is simulated at all changes nothing
// in play. Its own colliders go with it, and a joint holds only bodies on the same side.
//
// Every position, direction, radius and velocity handed in is checked: a NaN or an infinity throws
// std::invalid_argument and never reaches the simulation.
class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    glm::vec3 gravity() const;
    // Throws std::invalid_argument for a non-finite vector.
    void SetGravity(glm::vec3 g);

    // One fixed step of `dt` seconds, then the contact events that began in it.
    void Step(float dt);
    // Whether bodies apart from play (RigidBody::apartFromPlay) are simulated; while they are not, they and
    // their colliders stand still outside the world, which play cannot tell.
    void SimulateApart(bool on);

    // Every live collider that reaches into the sphere, in the order the colliders were created.
    std::vector<Collider*> CollidersInSphere(glm::vec3 center, float radius);
    // Whether the segment meets a live collider on one of the layers in `layerMask`, the start included.
    bool SegmentHits(glm::vec3 from, glm::vec3 to, unsigned layerMask = Layers::all);
    // Every live collider the ray meets within `distance` (infinity for no limit), nearest first, one hit
    // per collider. A collider the ray starts in or on is met at distance 0.
    std::vector<RayHit> RayHits(glm::vec3 origin, glm::vec3 direction, float distance,
                                unsigned layerMask = Layers::all);

    // Joins `a` and `b` at the world point `anchor` as they stand now with a ball joint: `b` may swing up
    // to `swing` radians away from the world direction `axis` and twist up to `twist` radians about it.
    // Bodies joined to each other, directly or through others, never meet each other. The joint lasts until
    // RemoveJoint or until either body goes, and holds only while one of them is dynamic. Throws
    // std::invalid_argument for a body joined to itself or not in this world, a non-finite anchor, a zero or
    // non-finite axis, or limits that are not finite numbers of at least 0.
    JointId JoinConeTwist(RigidBody& a, RigidBody& b, glm::vec3 anchor, glm::vec3 axis, float swing,
                          float twist);
    // Joins `a` and `b` at `anchor` with a hinge about the world direction `axis`: from how they stand
    // now, `b` may turn from `low` to `high` radians about it (low <= high), and no other way. Otherwise
    // as JoinConeTwist.
    JointId JoinHinge(RigidBody& a, RigidBody& b, glm::vec3 anchor, glm::vec3 axis, float low, float high);
    // Undoes a joint; a joint that is gone already changes nothing.
    void RemoveJoint(JointId joint);
    // How far apart the points of the two bodies that the joint holds together are now, in world units
    // (0 for a joint that is gone): how much the joint gives.
    float JointGap(JointId joint) const;
    // How many joints there are.
    std::size_t jointCount() const;

    // Every registered collider, live or not, in the order they were created.
    const std::vector<Collider*>& colliders() const { return _colliders; }

    // Registration, by the components themselves.
    // A collider number this world has not handed out before, from 1 in each world.
    std::uint64_t NewColliderId() { return ++_lastColliderId; }
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
    std::vector<Collider*> _colliders;
    std::uint64_t _lastColliderId = 0;
};
