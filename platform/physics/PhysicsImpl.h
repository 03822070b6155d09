#pragma once

// The Bullet side of Physics, shared by its source files and by nothing else.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/ColliderShape.h"
#include "platform/physics/ContactPoint.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Ref.h"

class SceneObject;
struct BodyRecord;

// What a Bullet collision object stands for; kept in its user index, the record in its user pointer.
enum class ProxyKind : int { None = 0, Collider = 1, Body = 2 };

// The world's copy of one collider. A solid collider on a body is a child of the body's compound shape
// (Member); every other live collider has a collision object of its own (Own).
struct ColliderRecord {
    enum class Mode { Off, Own, Member };

    Collider* collider = nullptr;
    std::uint64_t id = 0;
    Mode mode = Mode::Off;
    BodyRecord* owner = nullptr;  // the body it moves with, for both modes

    // Own mode.
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    ColliderShape builtShape;
    bool builtTrigger = false;
    BodyRecord* builtOwner = nullptr;
    bool inWorld = false;
    glm::vec3 placedPosition{0.0f};
    glm::quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The world's copy of one rigid body: a Bullet body whose compound shape holds its solid colliders.
struct BodyRecord {
    struct Member {
        ColliderRecord* record;
        ColliderShape shape;
        glm::vec3 position;  // relative to the body
        glm::quat rotation;
    };

    RigidBody* body = nullptr;
    bool live = false;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btSphereShape> placeholder;  // the shape of a body without solid colliders
    std::vector<Member> built;                   // compound child i is built[i]
    std::vector<Member> pending;                 // gathered by the current sync
    bool builtKinematic = false;
    float builtMass = 0.0f;
    glm::bvec3 builtFreeze{false};
    bool inWorld = false;
    glm::vec3 velocityBeforeStep{0.0f};  // a dynamic body's velocity as it ran into its contacts
    glm::vec3 writtenPosition{0.0f};     // where the body last put its object
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PairKey {
    std::uint64_t low;
    std::uint64_t high;
    bool operator==(const PairKey&) const = default;
};

struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        return std::hash<std::uint64_t>()(k.low * 0x9E3779B97F4A7C15ull ^ k.high);
    }
};

// Static scenery never meets static scenery, and the parts of one body never meet each other.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// A contact that began in the step, kept as handles until it is delivered.
struct BeginEvent {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    std::vector<ContactPoint> contactsOnA;  // normals point away from b
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
};

struct Physics::Impl {
    Impl();
    ~Impl();

    // Takes up everything code changed since the last sync; see Physics.Sync.cpp.
    void Sync();
    // Notes what contacts will report as the bodies' velocities, before the solver changes them.
    void NoteVelocities();
    // After a world step: dynamic bodies back to their objects, velocities back to their components.
    void WriteBack();
    // Compares the touching pairs of this step with the last and returns the pairs that began.
    std::vector<BeginEvent> CollectBegins();
    // Hands each begun contact to the components of both objects, in the order the pairs were found.
    void Deliver(const std::vector<BeginEvent>& begins);
    // The collider that a Bullet object (and a compound child index) stands for, or null.
    ColliderRecord* RecordAt(const btCollisionObject* object, int childIndex) const;

    void SyncCollider(ColliderRecord& record);
    void SyncOwn(ColliderRecord& record, const ColliderShape& shape, glm::vec3 position, glm::quat rotation);
    void SyncBody(BodyRecord& record);
    void RebuildCompound(BodyRecord& record);
    void TakeOut(ColliderRecord& record);
    void TakeOut(BodyRecord& record);
    BodyRecord* OwnerOf(const SceneObject& object) const;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // creation order
    std::unordered_map<const Collider*, ColliderRecord*> colliderIndex;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::unordered_map<const RigidBody*, BodyRecord*> bodyIndex;
    std::unordered_map<const SceneObject*, BodyRecord*> bodyByObject;  // live bodies, refreshed by Sync
    std::unordered_set<PairKey, PairKeyHash> touching;                 // pairs touching after the last step
};

inline btVector3 ToBullet(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBullet(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::vec3 FromBullet(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline glm::quat FromBullet(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
