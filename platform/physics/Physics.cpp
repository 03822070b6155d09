/*
 * Keeps the records of colliders, bodies and joints and drives one fixed step over two Bullet
 * worlds, play and the one apart. Adding makes only a record and an index entry; the Sync that
 * opens each Step does the rest. Records point at each other with raw pointers, so a removal first
 * takes the Bullet side out, then clears what still refers to the record, and frees it last.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Finite.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/RigidBody.h"

namespace {
btDefaultCollisionConstructionInfo Pools(int pooled) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = pooled;
    info.m_defaultMaxCollisionAlgorithmPoolSize = pooled;
    return info;
}
}  // namespace

BulletWorld::BulletWorld(PairFilter& filter, int pooled) : configuration(Pools(pooled)) {
    // Bullet keeps only this pointer, so the filter must outlive the world; Impl declares it
    // before both worlds for that.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders refresh their bounds themselves when they move; the rest is awake anyway.
    world.setForceUpdateAllAabbs(false);
}

Physics::Impl::Impl() {
    play.world.setGravity(ToBullet(gravity));
    apart.world.setGravity(ToBullet(gravity));
}

// Members are destroyed in reverse order, records before worlds, so everything leaves its world
// here, while both sides still exist. Joints go first because their constraints refer to the
// bodies.
Physics::Impl::~Impl() {
    for (auto& record : joints)
        TakeOut(*record);
    for (auto& record : colliders)
        TakeOut(*record);
    for (auto& record : bodies)
        TakeOut(*record);
}

Physics::Physics() : _impl(std::make_unique<Impl>()) {}

Physics::~Physics() = default;

glm::vec3 Physics::gravity() const {
    return _impl->gravity;
}

void Physics::SetGravity(glm::vec3 g) {
    RequireFinite(g, "Physics::SetGravity: the gravity");
    _impl->gravity = g;
    _impl->play.world.setGravity(ToBullet(g));
    _impl->apart.world.setGravity(ToBullet(g));
}

void Physics::Add(Collider& collider) {
    if (_impl->colliderIndex.contains(&collider))
        return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->id = collider.id();
    // Taken before the move below empties the pointer. The record lives on the heap, so its
    // address holds when the vector grows.
    _impl->colliderIndex[&collider] = record.get();
    _impl->colliders.push_back(std::move(record));
    _colliders.push_back(&collider);
}

void Physics::Remove(Collider& collider) {
    auto found = _impl->colliderIndex.find(&collider);
    if (found == _impl->colliderIndex.end())
        return;
    ColliderRecord* record = found->second;
    _impl->TakeOut(*record);
    // A body that held it as a child must not keep a pointer to it until the next sync.
    for (auto& body : _impl->bodies) {
        for (const auto& member : body->built) {
            if (member.record == record) {
                _impl->TakeOut(*body);
                body->built.clear();
                // The clear has ended the range being walked, so the loop must stop here.
                break;
            }
        }
    }
    _impl->colliderIndex.erase(found);
    std::erase_if(_impl->colliders, [record](const auto& r) { return r.get() == record; });
    std::erase(_colliders, &collider);
}

void Physics::Add(RigidBody& body) {
    if (_impl->bodyIndex.contains(&body))
        return;
    auto record = std::make_unique<BodyRecord>();
    record->body = &body;
    _impl->bodyIndex[&body] = record.get();
    _impl->liveBodiesChanged = true;
    _impl->bodies.push_back(std::move(record));
}

void Physics::Remove(RigidBody& body) {
    auto found = _impl->bodyIndex.find(&body);
    if (found == _impl->bodyIndex.end())
        return;
    BodyRecord* record = found->second;
    // its joints first: Bullet must not keep a constraint on a body that is gone
    std::erase_if(_impl->joints, [&](const auto& joint) {
        if (joint->a != record && joint->b != record)
            return false;
        _impl->TakeOut(*joint);
        _impl->jointsChanged = true;
        return true;
    });
    _impl->TakeOut(*record);
    for (auto& collider : _impl->colliders) {
        // The two can differ between syncs, and either would be left dangling.
        if (collider->owner == record || collider->builtOwner == record) {
            _impl->TakeOut(*collider);
            collider->owner = nullptr;
            collider->builtOwner = nullptr;
        }
    }
    // The map is keyed by scene object, so the entry is found by its value.
    std::erase_if(_impl->bodyByObject, [record](const auto& entry) { return entry.second == record; });
    _impl->liveBodiesChanged = true;
    _impl->bodyIndex.erase(found);
    std::erase_if(_impl->bodies, [record](const auto& r) { return r.get() == record; });
}

void Physics::SimulateApart(bool on) {
    _impl->simulateApart = on;
}

void Physics::Step(float dt) {
    RequireFinite(dt, "Physics::Step: the step");
    _impl->Sync();
    _impl->NoteVelocities();
    _impl->StepWorld(_impl->play, dt);
    if (_impl->apartInUse)
        _impl->StepWorld(_impl->apart, dt);
    // Counted down after both worlds have stepped: a body at 1 keeps it through this step, then
    // drops to 0 and stays there.
    for (auto& body : _impl->bodies)
        body->joltedSteps = std::max(body->joltedSteps - 1, 0);
    _impl->WriteBack();
    // Gathered in full after the write-back, so handlers find objects already at their new
    // placement.
    std::vector<BeginEvent> begins = _impl->CollectBegins();
    _impl->Deliver(begins);
}
