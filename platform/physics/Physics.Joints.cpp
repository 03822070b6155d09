// Joints: two bodies held together at one point, by a ball joint with a cone and a twist limit or by a
// hinge. A joint keeps its frame in each body's space, so it can be made before Bullet has the bodies.

#include <algorithm>
#include <glm/gtx/quaternion.hpp>
#include <unordered_map>

#include "platform/physics/Finite.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace {
// Enough rounds for a chain of light limbs to take up a hard blow to one of them within the step.
constexpr int jointSolverIterations = 30;
// A joint neither strained (see Strained) nor on a body that touches anything holds with half as many: a
// thrown body spends most of its flight so, and the full rounds there would cost the most of every step.
constexpr int calmJointSolverIterations = 15;
// The share of a joint's drift put right in each step: turning bodies drift apart between steps, and the
// stock fifth lets a swinging limb hang visibly loose.
constexpr float holdingErp = 0.8f;
// A joint needs finer steps for a few steps after code set one of its bodies moving (the limbs of a body
// thrown by one part snap after it) and while its bodies part at more than this, in units per second (a
// landing jars them apart).
constexpr float fastParting = 4.0f;
// Nor do they hold through a hard landing in whole steps: while either body falls faster than this, in
// units per second, a limb that strikes the ground first would be torn from the body for a step.
constexpr float fastFalling = 8.0f;

bool Awake(const BodyRecord& body) {
    return body.inWorld && !body.builtKinematic && body.rigid->isActive();
}

bool Strained(const JointRecord& joint) {
    const BodyRecord& a = *joint.a;
    const BodyRecord& b = *joint.b;
    if (!joint.inWorld || !(Awake(a) || Awake(b)))
        return false;
    if (a.joltedSteps > 0 || b.joltedSteps > 0)
        return true;
    if (a.rigid->getLinearVelocity().getY() < -fastFalling ||
        b.rigid->getLinearVelocity().getY() < -fastFalling)
        return true;
    return (a.rigid->getLinearVelocity() - b.rigid->getLinearVelocity()).length2() >
           fastParting * fastParting;
}

btTransform Frame(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const JointRecord& joint) {
    btRigidBody& a = *joint.a->rigid;
    btRigidBody& b = *joint.b->rigid;
    btTransform inA = Frame(joint.positionInA, joint.rotationInA);
    btTransform inB = Frame(joint.positionInB, joint.rotationInB);
    if (joint.kind == JointRecord::Kind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(a, b, inA, inB, true);
        hinge->setLimit(joint.limit1, joint.limit2);
        hinge->setParam(BT_CONSTRAINT_ERP, holdingErp);
        return hinge;
    }
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
    cone->setLimit(joint.limit1, joint.limit1, joint.limit2);
    for (int axis = 0; axis < 3; ++axis)
        cone->setParam(BT_CONSTRAINT_ERP, holdingErp, axis);
    return cone;
}

void RequireLimit(float value, const char* what) {
    if (!IsFinite(value) || value < 0.0f)
        throw std::invalid_argument(std::string(what) + " must be a finite number of at least 0");
}
}  // namespace

JointId Physics::JoinConeTwist(RigidBody& a, RigidBody& b, glm::vec3 anchor, glm::vec3 axis, float swing,
                               float twist) {
    RequireLimit(swing, "Physics::JoinConeTwist: the swing limit");
    RequireLimit(twist, "Physics::JoinConeTwist: the twist limit");
    return _impl->Join(JointRecord::Kind::ConeTwist, a, b, anchor, axis, swing, twist);
}

JointId Physics::JoinHinge(RigidBody& a, RigidBody& b, glm::vec3 anchor, glm::vec3 axis, float low,
                           float high) {
    RequireFinite(low, "Physics::JoinHinge: the low limit");
    RequireFinite(high, "Physics::JoinHinge: the high limit");
    if (low > high)
        throw std::invalid_argument("Physics::JoinHinge: the low limit is above the high limit");
    return _impl->Join(JointRecord::Kind::Hinge, a, b, anchor, axis, low, high);
}

JointId Physics::Impl::Join(JointRecord::Kind kind, RigidBody& a, RigidBody& b, glm::vec3 anchor,
                            glm::vec3 axis, float limit1, float limit2) {
    auto foundA = bodyIndex.find(&a);
    auto foundB = bodyIndex.find(&b);
    if (foundA == bodyIndex.end() || foundB == bodyIndex.end())
        throw std::invalid_argument("Physics: a joint needs two bodies of this world");
    if (&a == &b)
        throw std::invalid_argument("Physics: a body cannot be joined to itself");
    RequireFinite(anchor, "Physics: the joint's anchor");
    RequireFinite(axis, "Physics: the joint's axis");
    if (glm::length(axis) < 1e-6f)
        throw std::invalid_argument("Physics: the joint's axis has no direction");
    const Transform& ta = a.transform();
    const Transform& tb = b.transform();
    if (!IsFinite(ta.position()) || !IsFinite(ta.rotation()) || !IsFinite(tb.position()) ||
        !IsFinite(tb.rotation()))
        throw std::invalid_argument("Physics: a joined body's placement is not finite");

    // The frame's first axis carries the joint's axis: Bullet twists a cone-twist joint about its X and
    // turns a hinge about its Z.
    glm::vec3 frameAxis = kind == JointRecord::Kind::Hinge ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    glm::quat frame = glm::rotation(frameAxis, glm::normalize(axis));
    auto joint = std::make_unique<JointRecord>();
    joint->id = ++lastJoint;
    joint->kind = kind;
    joint->a = foundA->second;
    joint->b = foundB->second;
    glm::quat inverseA = glm::inverse(ta.rotation());
    glm::quat inverseB = glm::inverse(tb.rotation());
    joint->positionInA = inverseA * (anchor - ta.position());
    joint->rotationInA = glm::normalize(inverseA * frame);
    joint->positionInB = inverseB * (anchor - tb.position());
    joint->rotationInB = glm::normalize(inverseB * frame);
    joint->limit1 = limit1;
    joint->limit2 = limit2;
    joints.push_back(std::move(joint));
    jointsChanged = true;
    return lastJoint;
}

void Physics::RemoveJoint(JointId id) {
    auto& joints = _impl->joints;
    auto found = std::find_if(joints.begin(), joints.end(), [id](const auto& j) { return j->id == id; });
    if (found == joints.end())
        return;
    _impl->TakeOut(**found);
    joints.erase(found);
    _impl->jointsChanged = true;
}

float Physics::JointGap(JointId id) const {
    const auto& joints = _impl->joints;
    auto found = std::find_if(joints.begin(), joints.end(), [id](const auto& j) { return j->id == id; });
    if (found == joints.end())
        return 0.0f;
    const JointRecord& joint = **found;
    const Transform& ta = joint.a->body->transform();
    const Transform& tb = joint.b->body->transform();
    glm::vec3 onA = ta.position() + ta.rotation() * joint.positionInA;
    glm::vec3 onB = tb.position() + tb.rotation() * joint.positionInB;
    return glm::distance(onA, onB);
}

std::size_t Physics::jointCount() const {
    return _impl->joints.size();
}

void Physics::Impl::GroupJoined() {
    if (!jointsChanged)
        return;
    jointsChanged = false;
    // each group as a tree of bodies towards the one that stands for it
    std::unordered_map<const BodyRecord*, const BodyRecord*> towards;
    auto groupOf = [&towards](const BodyRecord* body) {
        for (auto next = towards.find(body); next != towards.end(); next = towards.find(body))
            body = next->second;
        return body;
    };
    for (const auto& joint : joints) {
        const BodyRecord* a = groupOf(joint->a);
        const BodyRecord* b = groupOf(joint->b);
        if (a != b)
            towards[b] = a;
    }
    for (auto& body : bodies) {
        const BodyRecord* group = groupOf(body.get());
        if (group == body->jointGroup)
            continue;
        body->jointGroup = group;
        if (body->inWorld)
            WorldOf(body->builtApart).world.refreshBroadphaseProxy(body->rigid.get());
        for (auto& collider : colliders) {
            if (collider->builtOwner == body.get() && collider->inWorld)
                WorldOf(collider->builtApart).world.refreshBroadphaseProxy(collider->object.get());
        }
    }
}

void Physics::Impl::SyncJoints() {
    for (auto& joint : joints) {
        BodyRecord& a = *joint->a;
        BodyRecord& b = *joint->b;
        bool wanted =
            a.inWorld && b.inWorld && !(a.builtKinematic && b.builtKinematic) && a.builtApart == b.builtApart;
        if (joint->inWorld && (!wanted || joint->builtApart != a.builtApart))
            TakeOut(*joint);
        if (!wanted || joint->inWorld)
            continue;
        if (!joint->constraint)
            joint->constraint = MakeConstraint(*joint);
        joint->builtApart = a.builtApart;
        WorldOf(joint->builtApart).world.addConstraint(joint->constraint.get(), true);
        joint->inWorld = true;
    }
}

void Physics::Impl::TakeOut(JointRecord& record) {
    if (record.inWorld)
        WorldOf(record.builtApart).world.removeConstraint(record.constraint.get());
    record.inWorld = false;
}

bool Physics::Impl::PrepareJoints(const BulletWorld& in) {
    // bodies that touched something in the last step
    std::vector<const BodyRecord*> touching;
    for (int i = 0; i < in.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = in.dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        for (const btCollisionObject* object : {manifold->getBody0(), manifold->getBody1()}) {
            if (static_cast<ProxyKind>(object->getUserIndex()) == ProxyKind::Body)
                touching.push_back(static_cast<const BodyRecord*>(object->getUserPointer()));
        }
    }
    auto touches = [&touching](const BodyRecord* body) {
        return std::find(touching.begin(), touching.end(), body) != touching.end();
    };
    bool anyStrained = false;
    for (auto& joint : joints) {
        if (!joint->inWorld || joint->builtApart != IsApart(in))
            continue;
        bool strained = Strained(*joint);
        anyStrained = anyStrained || strained;
        bool calm = !strained && !touches(joint->a) && !touches(joint->b);
        if (joint->constraint)
            joint->constraint->setOverrideNumSolverIterations(calm ? calmJointSolverIterations
                                                                   : jointSolverIterations);
    }
    return anyStrained;
}

void Physics::Impl::StepWorld(BulletWorld& in, float dt) {
    btDiscreteDynamicsWorld& world = in.world;
    int substeps = PrepareJoints(in) ? jointSubsteps : 1;
    if (substeps <= 1) {
        world.stepSimulation(dt, 0, dt);
        return;
    }
    // Each kinematic body goes a share of its way per step, so Bullet sees it move at its own speed.
    struct Path {
        btRigidBody* rigid;
        btTransform from;
        btTransform to;
    };
    std::vector<Path> paths;
    for (auto& record : bodies) {
        if (record->inWorld && record->builtKinematic && record->builtApart == IsApart(in))
            paths.push_back({record->rigid.get(), record->rigid->getInterpolationWorldTransform(),
                             record->rigid->getWorldTransform()});
    }
    float step = dt / static_cast<float>(substeps);
    for (int i = 1; i <= substeps; ++i) {
        float share = static_cast<float>(i) / static_cast<float>(substeps);
        for (const Path& path : paths) {
            btTransform at(path.from.getRotation().slerp(path.to.getRotation(), share),
                           path.from.getOrigin().lerp(path.to.getOrigin(), share));
            path.rigid->setWorldTransform(at);
        }
        world.stepSimulation(step, 0, step);
    }
}
