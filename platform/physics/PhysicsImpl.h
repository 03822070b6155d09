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
// (Member); every other live collider has a collision object of its own (Own). One whose body is dormant
// (apart from play while that is not simulated) is held out of both worlds (Dormant).
struct ColliderRecord {
    enum class Mode { Off, Own, Member, Dormant };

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
    bool builtApart = false;  // in the world apart from play, with its owner
    // Static scenery stands in the world apart from play too, while bodies are there to land on it: a
    // second collision object with the same shape and placement.
    std::unique_ptr<btCollisionObject> apartCopy;
    bool apartCopyInWorld = false;
    glm::vec3 placedPosition{0.0f};
    glm::quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // The object's world placement as a sync last read and checked it, still current while its transform
    // counts the same moves: most colliders stand still between the many syncs of a step.
    bool readKept = false;
    std::uint64_t readMoves = 0;
    glm::vec3 readPosition{0.0f};
    glm::quat readRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 readScale{1.0f};
    // A member's placement relative to its body, worked out for this owner and shape centre at readMoves.
    bool relativeKept = false;
    const BodyRecord* relativeOwner = nullptr;
    glm::vec3 relativeCenter{0.0f};
    glm::vec3 relativePosition{0.0f};
    glm::quat relativeRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // What the last sync made of the collider: while its placement, shape, trigger flag and the live bodies
    // are as they were then, a sync has nothing to do but to hand a member to its body again.
    bool syncKept = false;
    std::uint64_t syncedMoves = 0;
    std::uint64_t syncedBodies = 0;  // Impl::liveBodiesVersion then
    bool syncedTrigger = false;
    ColliderShape syncedShape;
    glm::vec3 syncedMemberPosition{0.0f};
    glm::quat syncedMemberRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Everything of a body's component and of the world that a sync takes up, but its motion and members.
struct BodySettings {
    float mass = 0.0f;
    bool isKinematic = false;
    bool useGravity = false;
    float maxAngularVelocity = 0.0f;
    glm::bvec3 freeze{false};
    bool canSleep = false;
    bool apartFromPlay = false;
    glm::vec3 gravity{0.0f};
    bool operator==(const BodySettings&) const = default;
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
    bool apart = false;    // apart from play, as the last sync found it
    bool dormant = false;  // live, but apart from play while that is not simulated: built nowhere
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btSphereShape> placeholder;  // the shape of a body without solid colliders
    std::vector<Member> built;                   // compound child i is built[i]
    std::vector<Member> pending;                 // gathered by the current sync
    bool builtKinematic = false;
    bool builtCanSleep = false;
    bool builtApart = false;              // which world it is in
    const BodyRecord* jointGroup = this;  // one body of those joined to it, directly or not: the same for all
    int joltedSteps = 0;  // steps left since code set the body moving, which its joints take up finely
    float builtMass = 0.0f;
    glm::bvec3 builtFreeze{false};
    bool inWorld = false;
    glm::vec3 velocityBeforeStep{0.0f};  // a dynamic body's velocity as it ran into its contacts
    glm::vec3 writtenPosition{0.0f};     // where the body last put its object
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t writtenMoves = 0;  // its object's transform moves() right after the body last put it
    // What the last sync of the body took up: while none of it has changed, a sync skips the settings, and
    // for a kinematic body does no more than put it back where it put it then.
    bool syncKept = false;
    std::uint64_t syncedMoves = 0;
    BodySettings syncedSettings;
    btTransform syncedPose = btTransform::getIdentity();
};

// The world's copy of one joint. Its Bullet constraint is made at the first sync that finds both bodies
// built, and is in the world only while both bodies are and one of them is dynamic.
struct JointRecord {
    enum class Kind { ConeTwist, Hinge };

    JointId id = 0;
    Kind kind = Kind::ConeTwist;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    // the joint's frame in each body's space: the anchor, and the axis as the frame's first axis
    glm::vec3 positionInA{0.0f};
    glm::quat rotationInA{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 positionInB{0.0f};
    glm::quat rotationInB{1.0f, 0.0f, 0.0f, 0.0f};
    float limit1 = 0.0f;  // cone-twist: swing; hinge: low
    float limit2 = 0.0f;  // cone-twist: twist; hinge: high
    std::unique_ptr<btTypedConstraint> constraint;
    bool inWorld = false;
    bool builtApart = false;  // the world of its bodies when it was put in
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

// Static scenery never meets static scenery, the parts of one body never meet each other, and neither do
// bodies joined together.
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

// One Bullet world with everything it steps with. Its pools hold `pooled` contact manifolds and collision
// algorithms before it allocates more one by one.
struct BulletWorld {
    BulletWorld(PairFilter& filter, int pooled);

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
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
    // The part of SyncCollider for a collider that changed since the last sync: its owner, mode and copy.
    void SyncChanged(ColliderRecord& record, ColliderShape shape);
    // Brings the record's reading of its object's world placement up to date; throws when it is not finite.
    void ReadPlacement(ColliderRecord& record);
    void SyncOwn(ColliderRecord& record, const ColliderShape& shape, glm::vec3 position, glm::quat rotation);
    // Keeps the copy of a static solid collider in the world apart from play while bodies are there.
    void SyncApartCopy(ColliderRecord& record, bool moved);
    void SyncBody(BodyRecord& record);
    // Checks a body's settings and builds what they ask for: its Bullet body, shape, mass and gravity.
    void TakeUpSettings(BodyRecord& record, glm::vec3 position, glm::quat rotation);
    void RebuildCompound(BodyRecord& record);
    void TakeOut(ColliderRecord& record);  // its copy apart from play too
    void TakeOutApartCopy(ColliderRecord& record);
    void TakeOut(BodyRecord& record);
    BodyRecord* OwnerOf(const SceneObject& object) const;
    // Puts each joint in the world or takes it out, after the bodies are synced; see Physics.Joints.cpp.
    void SyncJoints();
    // Gives each body its joint group anew after joints came or went; the pairs of a body whose group changed
    // are found again, so that the filter takes the new groups into account.
    void GroupJoined();
    void TakeOut(JointRecord& record);
    // Gives each joint of `in` its solver rounds for the coming step, fewer while it is not strained
    // (jolted lately, or its bodies parting fast) and its bodies touch nothing, and says whether any is
    // strained: then the step needs the finer steps.
    bool PrepareJoints(const BulletWorld& in);
    // Advances a world by `dt`, in finer steps while one of its joints is strained, its kinematic bodies
    // moved along a share each.
    void StepWorld(BulletWorld& in, float dt);
    bool IsApart(const BulletWorld& in) const { return &in == &apart; }
    BulletWorld& WorldOf(bool isApart) { return isApart ? apart : play; }
    // Limbs flung about by their joints turn far in one step, and a turn taken in one straight stride
    // pulls the joint apart; while that happens, the world steps in quarters.
    static constexpr int jointSubsteps = 4;
    JointId Join(JointRecord::Kind kind, RigidBody& a, RigidBody& b, glm::vec3 anchor, glm::vec3 axis,
                 float limit1, float limit2);

    PairFilter filter;
    // The world of play, which contacts and queries see, and the world of bodies apart from play, which
    // holds them and a copy of the static scenery and nothing else.
    BulletWorld play{filter, 4096};
    BulletWorld apart{filter, 256};  // a few bodies, and the scenery they land on
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool simulateApart = true;
    bool apartInUse = false;  // some live body is apart from play and simulated

    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // creation order
    std::unordered_map<const Collider*, ColliderRecord*> colliderIndex;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::unordered_map<const RigidBody*, BodyRecord*> bodyIndex;
    std::unordered_map<const SceneObject*, BodyRecord*> bodyByObject;  // live bodies, refreshed by Sync
    bool liveBodiesChanged = true;                        // a body came or went since bodyByObject was made
    std::uint64_t liveBodiesVersion = 0;                  // counts the times bodyByObject was made
    std::unordered_set<PairKey, PairKeyHash> touching;    // pairs touching after the last step
    std::vector<std::unique_ptr<JointRecord>> joints;     // after the bodies: they go first
    std::vector<std::pair<int, BodyRecord*>> writeOrder;  // WriteBack's, kept for its room
    JointId lastJoint = 0;
    bool jointsChanged = false;  // since the joint groups were made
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
