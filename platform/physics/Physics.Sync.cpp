// Taking up what code changed between steps: colliders and bodies that came, went, moved, resized or
// switched modes. Every value is checked before it reaches Bullet.

#include <algorithm>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Finite.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace {
// The smallest extent a shape is built with: a collider scaled down to nothing stays a speck, which
// Bullet handles, rather than a zero-sized shape, which it does not.
constexpr float minExtent = 1e-3f;
// How many steps after code sets a body moving its joints are stepped finely.
constexpr int joltSteps = 5;

// Tells whether code moved something, so it is much tighter than Close. A NaN fails the
// comparisons and counts as a move.
bool Near(glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = glm::abs(a - b);
    return d.x <= 1e-6f && d.y <= 1e-6f && d.z <= 1e-6f;
}
// The absolute value is taken because q and -q are the same rotation, with a dot product of -1.
bool Near(glm::quat a, glm::quat b) {
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f;
}
// Relative placements of a body's children are recomputed from world placements every step; this much
// drift is noise, not a move.
bool Close(glm::vec3 a, glm::vec3 b) {
    // A drift of 0.00005 on an axis passes here but not in Near.
    glm::vec3 d = glm::abs(a - b);
    return d.x <= 1e-4f && d.y <= 1e-4f && d.z <= 1e-4f;
}
bool Close(glm::quat a, glm::quat b) {
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-6f;
}

btTransform Pose(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Sync also runs ahead of the queries, so this exception can leave through them as well as through
// a step.
[[noreturn]] void Refuse(const SceneObject& object, const std::string& what) {
    throw std::invalid_argument("Physics::Step: " + what + " of \"" + object.name + "\" is not finite");
}

// Checks every measure whatever the kind, so a sphere with a NaN height is refused too.
void CheckShape(const ColliderShape& s, const SceneObject& object) {
    if (!IsFinite(s.center) || !IsFinite(s.halfExtents) || !IsFinite(s.radius) || !IsFinite(s.height))
        Refuse(object, "the collider size");
    for (glm::vec3 v : s.vertices) {
        if (!IsFinite(v))
            Refuse(object, "a mesh collider vertex");
    }
}

// A mesh shape only points at its triangles, so they are handed back through mesh and must outlive
// the shape. Other kinds leave mesh untouched. Null means there is nothing to build.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, std::unique_ptr<btTriangleMesh>& mesh) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(ToBullet(glm::max(s.halfExtents, glm::vec3(minExtent))));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, minExtent));
        case ColliderShape::Kind::Capsule: {
            float radius = std::max(s.radius, minExtent);
            // The height includes both round ends, while Bullet wants only the straight part:
            // height 2 and radius 0.5 give 1. A height of 0.8 with that radius would give -0.2, so
            // it becomes 0 and the capsule is a ball.
            float cylinder = std::max(s.height - 2.0f * radius, 0.0f);
            if (s.axis == 0)
                return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (s.axis == 2)
                return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case ColliderShape::Kind::Mesh: {
            if (s.indices.empty())
                return nullptr;
            mesh = std::make_unique<btTriangleMesh>();
            // Indices are taken in threes and a remainder is left out: 7 indices make two
            // triangles. The lookup relies on every index lying within vertices.
            for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
                mesh->addTriangle(ToBullet(s.vertices[s.indices[i]]), ToBullet(s.vertices[s.indices[i + 1]]),
                                  ToBullet(s.vertices[s.indices[i + 2]]));
            }
            return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        }
    }
    return nullptr;
}

// A snapshot that SyncBody compares with the last one to decide whether TakeUpSettings must run. A
// setting left out of it would change without being noticed. Gravity is included so that a change
// of it reaches each dynamic body.
BodySettings SettingsOf(const RigidBody& body, glm::vec3 gravity) {
    return {body.mass,
            body.isKinematic,
            body.useGravity,
            body.maxAngularVelocity,
            glm::bvec3(body.freezeRotationX, body.freezeRotationY, body.freezeRotationZ),
            body.canSleep,
            body.apartFromPlay,
            gravity};
}

// Compares in order, so the same members gathered in another order count as different. Shapes must
// match exactly, while placements may drift within Close.
bool SameMembers(const std::vector<BodyRecord::Member>& a, const std::vector<BodyRecord::Member>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].record != b[i].record || !(a[i].shape == b[i].shape) ||
            !Close(a[i].position, b[i].position) || !Close(a[i].rotation, b[i].rotation))
            return false;
    }
    return true;
}
}  // namespace

// The order matters: bodies are sorted into live and dormant first, because colliders look up
// their owner by that; colliders then fill the owners' pending lists; SyncBody builds from those
// lists. Running it again with nothing changed does little work, so each query can call it.
void Physics::Impl::Sync() {
    // live bodies by object, so colliders can find theirs; indexed anew only when that set, or a body's
    // side of play, changed
    bool apartWanted = false;
    for (auto& body : bodies) {
        const RigidBody& b = *body->body;
        const SceneObject& object = b.object();
        bool live = !b.destroyQueued() && !object.destroyQueued() && object.activeInHierarchy();
        // Dormant bodies are live but kept out of any world while simulateApart is off.
        bool dormant = live && b.apartFromPlay && !simulateApart;
        // The old value is kept in the expression, so a change flagged before this call is not
        // lost.
        liveBodiesChanged = liveBodiesChanged || live != body->live || b.apartFromPlay != body->apart ||
                            dormant != body->dormant;
        body->live = live;
        body->apart = b.apartFromPlay;
        body->dormant = dormant;
        // Emptied on every sync, so each member collider must add itself again, even an unchanged
        // one.
        body->pending.clear();
        apartWanted = apartWanted || (live && !dormant && b.apartFromPlay);
    }
    // the scenery's copies come and go with the bodies apart from play
    liveBodiesChanged = liveBodiesChanged || apartWanted != apartInUse;
    // A switch here also raises liveBodiesVersion below, which sends every live collider not
    // resting on a dormant body through SyncChanged and so makes or removes the scenery's copies.
    apartInUse = apartWanted;
    if (liveBodiesChanged) {
        bodyByObject.clear();
        // Dormant bodies are entered too, so their colliders find them and rest instead of turning
        // into scenery. With two live bodies on one object, try_emplace keeps the first.
        for (auto& body : bodies) {
            if (body->live)
                bodyByObject.try_emplace(&body->body->object(), body.get());
        }
        liveBodiesChanged = false;
        // Colliders remember the version they were synced at, so raising it makes all of their
        // cached results out of date at once.
        ++liveBodiesVersion;
    }

    GroupJoined();
    // colliders: own objects now, body children gathered for their bodies
    for (auto& record : colliders)
        SyncCollider(*record);

    // bodies, with the children just gathered
    for (auto& body : bodies)
        SyncBody(*body);
    // Comes after the bodies, since SyncBody may just have built a rigid body or moved it in or
    // out of a world.
    SyncJoints();
}

// Climbs from the object itself to the root and takes the nearest live body. Null means that the
// collider is scenery. Relies on bodyByObject having been brought up to date by Sync.
BodyRecord* Physics::Impl::OwnerOf(const SceneObject& object) const {
    for (const Transform* t = &object.transform; t; t = t->parent()) {
        auto found = bodyByObject.find(&t->object());
        if (found != bodyByObject.end())
            return found->second;
    }
    return nullptr;
}

// Skips as much as it can: a collider whose placement, shape, trigger flag and set of bodies are
// as before either adds its cached member again or is left alone. Anything else goes through
// SyncChanged, and the results are then remembered.
void Physics::Impl::SyncCollider(ColliderRecord& record) {
    Collider& collider = *record.collider;
    // The shape and collision object are kept for a later return, but syncKept is dropped so that
    // the collider is then looked at afresh.
    if (!collider.isLive()) {
        TakeOut(record);
        record.mode = ColliderRecord::Mode::Off;
        record.owner = nullptr;
        record.syncKept = false;
        return;
    }
    // still on the same dormant body: nothing about it matters until the body wakes
    if (record.mode == ColliderRecord::Mode::Dormant && record.syncKept &&
        record.syncedBodies == liveBodiesVersion && record.syncedMoves == collider.transform().moves())
        return;
    ReadPlacement(record);
    // Worked out anew each time, so edits to the collider's own measures show up in the comparison
    // without needing a change flag.
    ColliderShape shape = collider.Shape(record.readScale);
    bool unchanged = record.syncKept && record.syncedMoves == record.readMoves &&
                     record.syncedBodies == liveBodiesVersion && collider.isTrigger == record.syncedTrigger &&
                     shape == record.syncedShape;
    // The owner is still valid here, because any change in the set of live bodies would have
    // raised the version.
    if (unchanged && record.mode == ColliderRecord::Mode::Member) {
        record.owner->pending.push_back(
            {&record, std::move(shape), record.syncedMemberPosition, record.syncedMemberRotation});
        return;
    }
    // The copy apart from play needs no look either: it comes and goes with apartInUse, whose
    // switch raises the version.
    if (unchanged && record.mode == ColliderRecord::Mode::Own && record.inWorld)
        return;
    SyncChanged(record, std::move(shape));
    // A collider that ended up Off, such as a mesh without triangles, is tried again at every
    // sync.
    record.syncKept = record.mode != ColliderRecord::Mode::Off;
    record.syncedMoves = record.readMoves;
    record.syncedBodies = liveBodiesVersion;
    record.syncedTrigger = collider.isTrigger;
    if (record.mode == ColliderRecord::Mode::Member) {
        // SyncChanged has just pushed this member, so it is the last one. The shape was moved into
        // it and has to be read back from there.
        const BodyRecord::Member& member = record.owner->pending.back();
        record.syncedShape = member.shape;
        record.syncedMemberPosition = member.position;
        record.syncedMemberRotation = member.rotation;
    } else if (record.mode == ColliderRecord::Mode::Own) {
        record.syncedShape = record.builtShape;
    }
}

// Decides what the collider is in Bullet: nothing while its body is dormant, a child of the body's
// compound if it is solid and not a mesh, otherwise an object of its own. Triggers and meshes
// below a body take the last way but keep their owner, which makes them kinematic.
void Physics::Impl::SyncChanged(ColliderRecord& record, ColliderShape shape) {
    Collider& collider = *record.collider;
    const SceneObject& object = collider.object();
    glm::vec3 position = record.readPosition;
    glm::quat rotation = record.readRotation;
    // Comes before the record's mode or world is touched, so a refused shape leaves the collider
    // as it stood.
    CheckShape(shape, object);

    BodyRecord* owner = OwnerOf(object);
    if (owner && owner->dormant) {
        TakeOut(record);
        record.mode = ColliderRecord::Mode::Dormant;
        record.owner = owner;
        return;
    }
    // The flag for no contact response holds for a whole collision object, so a trigger cannot be
    // one child among solid ones. Bullet's triangle mesh shape is not made for dynamic bodies.
    if (owner && !collider.isTrigger && shape.kind != ColliderShape::Kind::Mesh) {
        // The collider may have been an object of its own until now; left in the world, it would
        // collide beside the compound.
        TakeOut(record);
        record.mode = ColliderRecord::Mode::Member;
        record.owner = owner;
        BodyRecord::Member member{&record, std::move(shape), glm::vec3(0.0f),
                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
        const SceneObject& bodyObject = owner->body->object();
        // On the body's own object, the collider differs from it only by its center, and the
        // rotation stays the identity.
        if (&bodyObject == &object) {
            member.position = member.shape.center;
        } else if (record.relativeKept && record.relativeOwner == owner &&
                   record.relativeCenter == member.shape.center) {
            // The body's object is this one's ancestor, so it has not moved either.
            member.rotation = record.relativeRotation;
            member.position = record.relativePosition;
        } else {
            glm::quat inverse = glm::inverse(bodyObject.transform.rotation());
            member.rotation = glm::normalize(inverse * rotation);
            // Brings the collider's world center into the body's frame. With no rotation, a body
            // at (10, 0, 0), an object at (12, 0, 0) and a center of (0, 1, 0) give (2, 1, 0).
            member.position =
                inverse * (position + rotation * member.shape.center - bodyObject.transform.position());
            // Kept so that later syncs reuse the very same values instead of ones with fresh
            // rounding noise. ReadPlacement drops them when the object's move count changes.
            record.relativeKept = true;
            record.relativeOwner = owner;
            record.relativeCenter = member.shape.center;
            record.relativeRotation = member.rotation;
            record.relativePosition = member.position;
        }
        owner->pending.push_back(std::move(member));
        return;
    }
    record.mode = ColliderRecord::Mode::Own;
    record.owner = owner;
    SyncOwn(record, shape, position, rotation);
}

// Reads the world placement only when the transform's move count differs from the last reading.
// All three values are checked before any is stored, so after a refusal the old count stands and
// the next sync reads again.
void Physics::Impl::ReadPlacement(ColliderRecord& record) {
    const SceneObject& object = record.collider->object();
    const Transform& t = object.transform;
    if (record.readKept && record.readMoves == t.moves())
        return;
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    glm::vec3 scale = t.lossyScale();
    if (!IsFinite(position))
        Refuse(object, "the position");
    if (!IsFinite(rotation))
        Refuse(object, "the rotation");
    if (!IsFinite(scale))
        Refuse(object, "the scale");
    record.readKept = true;
    record.readMoves = t.moves();
    record.readPosition = position;
    record.readRotation = rotation;
    record.readScale = scale;
    // The placement relative to the body came from the old values.
    record.relativeKept = false;
}

// Does the least that is needed. A new shape means a rebuild and adding the object again; a change
// of trigger, owner or world means only adding it again; a mere move updates the transform and
// bounding box.
void Physics::Impl::SyncOwn(ColliderRecord& record, const ColliderShape& shape, glm::vec3 position,
                            glm::quat rotation) {
    bool trigger = record.collider->isTrigger;
    bool isApart = record.owner && record.owner->apart;
    bool rebuild = !record.shape || !(shape == record.builtShape);
    bool readd = rebuild || !record.inWorld || trigger != record.builtTrigger ||
                 record.owner != record.builtOwner || isApart != record.builtApart;
    if (readd && record.inWorld) {
        // The built values name the world the object is in now; isApart names the one it is about
        // to join.
        WorldOf(record.builtApart).world.removeCollisionObject(record.object.get());
        record.inWorld = false;
    }
    // the scenery's copy leaves before the shape it shares goes
    if (rebuild)
        TakeOutApartCopy(record);
    if (rebuild) {
        std::unique_ptr<btTriangleMesh> mesh;
        std::unique_ptr<btCollisionShape> made = MakeShape(shape, mesh);
        if (!made) {
            // A mesh without triangles has no volume to take part with.
            TakeOut(record);
            // With no shape held, the next call that does have triangles counts as a rebuild. The
            // shape goes before the mesh it points at.
            record.shape.reset();
            record.mesh.reset();
            record.mode = ColliderRecord::Mode::Off;
            return;
        }
        // Points the object at the new shape before the old one is destroyed by the assignment
        // below.
        if (record.object)
            record.object->setCollisionShape(made.get());
        // Replaced in this order so that the old shape is gone before the triangles it refers to.
        record.shape = std::move(made);
        record.mesh = std::move(mesh);
        record.builtShape = shape;
    }
    // Made once and then reused through every later rebuild. The user index is what lets the
    // queries recognize it.
    if (!record.object) {
        record.object = std::make_unique<btCollisionObject>();
        record.object->setCollisionShape(record.shape.get());
        record.object->setUserPointer(&record);
        record.object->setUserIndex(static_cast<int>(ProxyKind::Collider));
    }
    // The center turns with the object: at a quarter turn about z, a center of (1, 0, 0) lies at
    // (0, 1, 0) from the position.
    glm::vec3 placed = position + rotation * shape.center;
    // Compared with the pose last given to Bullet, not the one last read, so many tiny moves add
    // up until they pass the tolerance.
    bool moved = !Near(placed, record.placedPosition) || !Near(rotation, record.placedRotation);
    if (moved || readd) {
        record.object->setWorldTransform(Pose(placed, rotation));
        record.placedPosition = placed;
        record.placedRotation = rotation;
    }
    if (readd) {
        // Objects on a body are kinematic because they are carried along by it; scenery is static.
        int flags =
            record.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        record.object->setCollisionFlags(flags);
        // Static scenery sleeps, so pairs of it are never even looked at; what rides on a body stays awake.
        record.object->forceActivationState(record.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        record.builtTrigger = trigger;
        record.builtOwner = record.owner;
        record.builtApart = isApart;
        // Adding computes the bounding box from the shape and transform, so both had to be set
        // before this.
        WorldOf(isApart).world.addCollisionObject(record.object.get(), btBroadphaseProxy::AllFilter,
                                                  btBroadphaseProxy::AllFilter);
        record.inWorld = true;
    } else if (moved) {
        // Setting the transform does not move the bounding box in the broadphase; without this, a
        // query before the next step would look for the collider at its old place.
        WorldOf(isApart).world.updateSingleAabb(record.object.get());
    }
    SyncApartCopy(record, moved);
}

// Gives solid scenery a second collision object in the apart world while that world is in use, so
// bodies there meet the same surroundings. An object has only one broadphase handle and cannot be
// in two worlds. The copy shares the original's shape, so it must leave before that shape is
// destroyed.
void Physics::Impl::SyncApartCopy(ColliderRecord& record, bool moved) {
    if (!apartInUse || record.owner || record.builtTrigger) {
        TakeOutApartCopy(record);
        return;
    }
    btDiscreteDynamicsWorld& world = apart.world;
    if (!record.apartCopy) {
        record.apartCopy = std::make_unique<btCollisionObject>();
        record.apartCopy->setUserPointer(&record);
        record.apartCopy->setUserIndex(static_cast<int>(ProxyKind::Collider));
        record.apartCopy->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        record.apartCopy->forceActivationState(ISLAND_SLEEPING);
    }
    // Taken from the original, which SyncOwn has already placed, and set before adding, which
    // reads it.
    record.apartCopy->setWorldTransform(record.object->getWorldTransform());
    if (!record.apartCopyInWorld) {
        // Set at each entry, because the shape may have been rebuilt while the copy was out.
        record.apartCopy->setCollisionShape(record.shape.get());
        world.addCollisionObject(record.apartCopy.get(), btBroadphaseProxy::AllFilter,
                                 btBroadphaseProxy::AllFilter);
        record.apartCopyInWorld = true;
    } else if (moved) {
        world.updateSingleAabb(record.apartCopy.get());
    }
}

// Checks everything before changing anything, then rebuilds if needed and sets mass and gravity.
// The mass of a kinematic body is not checked, as it is not used.
void Physics::Impl::TakeUpSettings(BodyRecord& record, glm::vec3 position, glm::quat rotation) {
    RigidBody& body = *record.body;
    const SceneObject& object = body.object();
    if (!body.isKinematic && (!IsFinite(body.mass) || body.mass <= 0.0f))
        throw std::invalid_argument("Physics::Step: the mass of \"" + object.name +
                                    "\" must be a finite positive number");
    if (!IsFinite(body.maxAngularVelocity) || body.maxAngularVelocity < 0.0f)
        throw std::invalid_argument("Physics::Step: the maximum angular velocity of \"" + object.name +
                                    "\" must be a finite number of at least 0");
    if (!IsFinite(position))
        Refuse(object, "the position");
    if (!IsFinite(rotation))
        Refuse(object, "the rotation");

    bool kinematic = body.isKinematic;
    glm::bvec3 freeze(body.freezeRotationX, body.freezeRotationY, body.freezeRotationZ);
    // These changes need the body taken out and built again. Mass, frozen axes and gravity do not,
    // and are set in place below.
    if (!record.rigid || !record.inWorld || kinematic != record.builtKinematic ||
        body.canSleep != record.builtCanSleep || body.apartFromPlay != record.builtApart ||
        !SameMembers(record.built, record.pending))
        RebuildCompound(record);
    btRigidBody& rigid = *record.rigid;

    // mass and what depends on it
    if (!kinematic && (body.mass != record.builtMass || freeze != record.builtFreeze)) {
        // Also runs after each rebuild of a dynamic body, because RebuildCompound sets builtMass
        // to -1, which no accepted mass equals. The inertia has to follow the new shape.
        btVector3 inertia(0, 0, 0);
        rigid.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
        rigid.setMassProps(body.mass, inertia);
        // A factor of 0 stops turning about that world axis: freezing only y gives (1, 0, 1).
        rigid.setAngularFactor(
            btVector3(freeze.x ? 0.0f : 1.0f, freeze.y ? 0.0f : 1.0f, freeze.z ? 0.0f : 1.0f));
        rigid.updateInertiaTensor();
        record.builtMass = body.mass;
        record.builtFreeze = freeze;
    }
    if (!kinematic) {
        // Follows the rebuild and the mass on purpose: adding a body hands it the world's gravity
        // unless the flag is set, and Bullet turns the acceleration into a force using the mass.
        if (body.useGravity) {
            rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rigid.setGravity(ToBullet(gravity));
        } else {
            rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rigid.setGravity(btVector3(0, 0, 0));
        }
    }
}

// Brings one body in line with its RigidBody and object: settings and shape first, then placement,
// then velocity and sleep asked for by code. It needs the pending list complete, so it runs after
// the colliders.
void Physics::Impl::SyncBody(BodyRecord& record) {
    // Leaves the rigid body in place for later; with inWorld false, the next live sync cannot
    // count as unchanged.
    if (!record.live || record.dormant) {
        TakeOut(record);
        return;
    }
    RigidBody& body = *record.body;
    const SceneObject& object = body.object();
    BodySettings settings = SettingsOf(body, gravity);
    // Nothing changed since the last sync (settings, members, the object's placement, motion set by code):
    // then the checks and builds below have nothing to do.
    bool unchanged = record.syncKept && record.inWorld && !body._motionChanged && !body._sleepAsked &&
                     object.transform.moves() == record.syncedMoves && settings == record.syncedSettings &&
                     SameMembers(record.built, record.pending);
    if (unchanged && record.builtKinematic) {
        // back where that sync put it: a path stepped through in shares may have left it a hair off
        record.rigid->setWorldTransform(record.syncedPose);
        return;
    }
    glm::vec3 position = object.transform.position();
    glm::quat rotation = object.transform.rotation();
    // Read before TakeUpSettings, which makes the rigid body.
    bool fresh = !record.rigid;
    // An unchanged dynamic body skips only this; it still goes on to the limit on its turning
    // speed below.
    if (!unchanged)
        TakeUpSettings(record, position, rotation);
    btRigidBody& rigid = *record.rigid;
    bool kinematic = body.isKinematic;

    // placement: a kinematic body follows its object; a dynamic one only when code moved the object
    btTransform pose = Pose(position, rotation);
    if (kinematic) {
        rigid.setWorldTransform(pose);
        // Bullet works out a kinematic body's velocity from the interpolation transform to the
        // world one. A new body starts at the identity and would otherwise seem to have shot in
        // from the origin.
        if (fresh)
            rigid.setInterpolationWorldTransform(pose);
    } else if (fresh || !Near(position, record.writtenPosition) || !Near(rotation, record.writtenRotation)) {
        // Both transforms are set so that the body jumps rather than sweeps to its new place. The
        // world inertia depends on the rotation, and a sleeping body must wake to react to where
        // it now is.
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        rigid.updateInertiaTensor();
        rigid.activate(true);
        record.writtenPosition = position;
        record.writtenRotation = rotation;
    }

    // motion set by code since the last step
    if (body._motionChanged) {
        // Used up even on a kinematic body. The velocity itself stays in the RigidBody, where
        // RebuildCompound picks it up if the body turns dynamic.
        body._motionChanged = false;
        if (!kinematic) {
            rigid.activate(true);
            record.joltedSteps = joltSteps;
            rigid.setLinearVelocity(ToBullet(body._velocity));
            // A locked axis does not turn, whatever code asks for.
            rigid.setAngularVelocity(ToBullet(body._angularVelocity) * rigid.getAngularFactor());
        }
    }
    // Handled after the motion, so a body given a velocity and put to sleep between two syncs ends
    // up asleep and still.
    if (body._sleepAsked) {
        body._sleepAsked = false;
        if (!kinematic && body.canSleep) {
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.setActivationState(ISLAND_SLEEPING);
        }
    }
    if (!kinematic) {
        btVector3 w = rigid.getAngularVelocity();
        // Shortens the vector but keeps its axis: (0, 0, 20) with a maximum of 7 becomes (0, 0,
        // 7), and a maximum of 0 stops the turning.
        if (w.length() > body.maxAngularVelocity)
            rigid.setAngularVelocity(w.safeNormalize() * body.maxAngularVelocity);
    }
    // Recorded last: if TakeUpSettings throws, the old values stand and the next sync tries again.
    record.syncKept = true;
    record.syncedMoves = object.transform.moves();
    record.syncedSettings = settings;
    record.syncedPose = pose;
}

// Builds the body's shape from the pending members and puts the body into the world it belongs to.
// The rigid body is made once and reused; its mass is left to TakeUpSettings, which calls this.
void Physics::Impl::RebuildCompound(BodyRecord& record) {
    RigidBody& body = *record.body;
    // Must come first, while builtApart still names the world the body is in and before its shape
    // is swapped.
    TakeOut(record);
    // the new shape: one compound child per solid collider, or a speck that meets nothing
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(record.pending.size()));
    // A btCompoundShape does not own its children, so they are kept in the record for as long as
    // the compound.
    std::vector<std::unique_ptr<btCollisionShape>> children;
    for (const auto& member : record.pending) {
        // Stays empty, since SyncChanged never makes a mesh collider a member.
        std::unique_ptr<btTriangleMesh> unused;
        children.push_back(MakeShape(member.shape, unused));
        compound->addChildShape(Pose(member.position, member.rotation), children.back().get());
    }
    if (!record.placeholder)
        record.placeholder = std::make_unique<btSphereShape>(minExtent);
    btCollisionShape* shape = children.empty() ? static_cast<btCollisionShape*>(record.placeholder.get())
                                               : static_cast<btCollisionShape*>(compound.get());
    if (!record.rigid) {
        // Built with zero mass and no motion state; TakeUpSettings sets the mass and SyncBody the
        // pose.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        record.rigid = std::make_unique<btRigidBody>(info);
        record.rigid->setUserPointer(&record);
        record.rigid->setUserIndex(static_cast<int>(ProxyKind::Body));
        record.rigid->setDamping(0.0f, 0.05f);
    } else {
        record.rigid->setCollisionShape(shape);
    }
    // The old compound and children are let go only now that the rigid body points at the new
    // shape.
    record.compound = std::move(compound);
    record.childShapes = std::move(children);
    // Member i here is child i of the compound, and SameMembers compares against this list at the
    // next sync.
    record.built = record.pending;

    btRigidBody& rigid = *record.rigid;
    bool kinematic = body.isKinematic;
    if (kinematic) {
        // Zero mass marks a body static; the kinematic flag set after it is what counts.
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        // Setting a mass of 0 has just raised the static flag, so it is cleared again here.
        rigid.setCollisionFlags((rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                ~btCollisionObject::CF_STATIC_OBJECT);
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // A body made with zero mass starts out static, and Bullet steps only bodies that were not
        // static when added, so the flag has to go before addRigidBody.
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                              btCollisionObject::CF_STATIC_OBJECT));
        // Taken from the RigidBody, so its stored motion carries over the rebuild.
        rigid.setLinearVelocity(ToBullet(body._velocity));
        rigid.setAngularVelocity(ToBullet(body._angularVelocity));
    }
    // mass properties follow from the new shape
    record.builtMass = -1.0f;
    record.builtKinematic = kinematic;
    // Kinematic bodies must stay awake: Bullet skips a pair of sleeping bodies, and they meet each other.
    rigid.forceActivationState(kinematic || !body.canSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    record.builtCanSleep = body.canSleep;
    // Our own pair filter decides who meets whom, so every body gets every group bit.
    record.builtApart = body.apartFromPlay;
    WorldOf(record.builtApart)
        .world.addRigidBody(&rigid, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    record.inWorld = true;
}

// Can be called at any time, even twice, because inWorld guards the removal. The shape and object
// are kept, so coming back needs no new ones.
void Physics::Impl::TakeOut(ColliderRecord& record) {
    if (record.inWorld)
        WorldOf(record.builtApart).world.removeCollisionObject(record.object.get());
    record.inWorld = false;
    TakeOutApartCopy(record);
}

// Leaves the original in its world; only the copy goes, and its object is kept for the next use.
void Physics::Impl::TakeOutApartCopy(ColliderRecord& record) {
    if (record.apartCopyInWorld)
        apart.world.removeCollisionObject(record.apartCopy.get());
    record.apartCopyInWorld = false;
}

// Removes the body from the world it was built for, which may no longer be the one its settings
// ask for.
void Physics::Impl::TakeOut(BodyRecord& record) {
    if (record.inWorld)
        WorldOf(record.builtApart).world.removeRigidBody(record.rigid.get());
    record.inWorld = false;
}
