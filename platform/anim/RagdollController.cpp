#include "platform/anim/RagdollController.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <utility>

#include "math/SimMath.h"
#include "platform/anim/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/BlobShadow.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace {
// The volume a part gets when it brings no collider of its own, for a rig built as RigPart shows: the
// torso, the head and the hips stand up from their pivots, the limbs hang down from theirs.
struct StockBox {
    glm::vec3 size;
    glm::vec3 center;
};
StockBox StockBoxOf(RigPart part) {
    switch (part) {
        case RigPart::Hips:
            return {{0.4f, 0.2f, 0.25f}, {0.0f, 0.0f, 0.0f}};
        case RigPart::Body:
            return {{0.45f, 0.55f, 0.3f}, {0.0f, 0.3f, 0.0f}};
        case RigPart::Head:
            return {{0.35f, 0.35f, 0.35f}, {0.0f, 0.18f, 0.0f}};
        case RigPart::ArmL:
        case RigPart::ArmR:
            return {{0.12f, 0.5f, 0.12f}, {0.0f, -0.25f, 0.0f}};
        case RigPart::LegL:
        case RigPart::LegR:
            return {{0.15f, 0.8f, 0.15f}, {0.0f, -0.4f, 0.0f}};
        case RigPart::Root:
            break;
    }
    return {{0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, 0.0f}};
}

// A part's share of the body's mass. The hips carry a fifth: the blast's velocity change goes to them
// alone, so this share decides how high and far the whole body flies (a fifth of 55 units per second
// upwards peaks about 6 units up).
float MassShareOf(RigPart part) {
    switch (part) {
        case RigPart::Hips:
            return 0.2f;
        case RigPart::Body:
            return 0.26f;
        case RigPart::Head:
            return 0.08f;
        case RigPart::ArmL:
        case RigPart::ArmR:
            return 0.08f;
        case RigPart::LegL:
        case RigPart::LegR:
            return 0.15f;
        case RigPart::Root:
            break;
    }
    return 0.0f;
}

// How a part hangs from the part above it, at its pivot: the part it hangs from, and the joint, with its
// axis in the part's own space. A hinge turns about its axis from `low` to `high`; a ball joint swings up
// to `low` from its axis and twists up to `high` about it.
struct JointLayout {
    RigPart parent = RigPart::Root;
    bool hinge = false;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float low = 0.0f;
    float high = 0.0f;
};
JointLayout JointOf(RigPart part) {
    switch (part) {
        case RigPart::Body:  // the waist bends forward (a positive turn about +X tips +Y towards +Z) far more
                             // than back
            return {RigPart::Hips, true, {1.0f, 0.0f, 0.0f}, -0.35f, 1.1f};
        case RigPart::Head:
            return {RigPart::Body, false, {0.0f, 1.0f, 0.0f}, 0.5f, 0.6f};
        case RigPart::ArmL:
        case RigPart::ArmR:
            return {RigPart::Body, false, {0.0f, -1.0f, 0.0f}, 1.4f, 0.5f};
        case RigPart::LegL:
        case RigPart::LegR:
            return {RigPart::Hips, false, {0.0f, -1.0f, 0.0f}, 0.8f, 0.3f};
        case RigPart::Hips:
        case RigPart::Root:
            break;
    }
    return {};
}

template <class T, class F>
void ForEachInSubtree(SceneObject& root, F&& visit) {
    for (T* component : root.GetAll<T>())
        visit(*component);
    for (Transform* child : root.transform.children())
        ForEachInSubtree<T>(child->object(), visit);
}

const int ragdollLayer = Layers::Index("Ragdoll");
// How far below where it died a body may fall before it is put away: off the arena, out of play.
constexpr float fallenDepth = 12.0f;
// A body dead this long (seconds) whose middle parts have all stayed slower than this (units per second,
// radians per second turning) for settleHold seconds has landed and stopped falling over (a thrown body is
// still in the air before it, and one that only slows at the top of a topple is not done); it is put to
// sleep, so a heap of limbs that jitters on the ground costs nothing until something hits it.
constexpr float settleTime = 2.0f;
constexpr float settledSpeed = 1.0f;
constexpr float settledTurn = 1.5f;
constexpr double settleHold = 0.5;
}  // namespace

RigidBody* RagdollController::rootBody() const {
    return _parts.empty() ? nullptr : _parts.front().body.get();
}

RigidBody* RagdollController::partBody(RigPart part) const {
    const HandedPart* handed = Handed(part);
    return handed ? handed->body.get() : nullptr;
}

void RagdollController::Swing(RigPart part, glm::vec3 angularVelocity) {
    HandedPart* handed = Handed(part);
    RigidBody* body = handed ? handed->body.get() : nullptr;
    SceneObject* pivot = handed ? handed->part.get() : nullptr;
    if (!body || !pivot)
        return;
    // turning about the pivot, not about its own middle: the joint is not wrenched apart
    glm::vec3 w = pivot->transform.rotation() * angularVelocity;
    body->SetAngularVelocity(body->angularVelocity() + w);
    body->AddVelocityChange(glm::cross(w, body->transform().position() - pivot->transform.position()));
}

std::vector<RigidBody*> RagdollController::bodies() const {
    std::vector<RigidBody*> all;
    for (const auto& handed : _parts) {
        if (RigidBody* body = handed.body.get())
            all.push_back(body);
    }
    return all;
}

namespace {
// The torso stands up along its +Y and the limbs hang down along their -Y (see RigPart).
constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 down{0.0f, -1.0f, 0.0f};
constexpr RigPart limbs[] = {RigPart::ArmL, RigPart::ArmR, RigPart::LegL, RigPart::LegR};

float DegreesBetween(glm::vec3 a, glm::vec3 b) {
    return glm::degrees(
        SimMath::Acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}
}  // namespace

float RagdollController::torsoTilt() const {
    const HandedPart* torso = Handed(RigPart::Body);
    if (!torso || !torso->part)
        return 0.0f;
    return DegreesBetween(torso->part->transform.rotation() * up, up);
}

float RagdollController::limbTurnFromRest(RigPart limb) const {
    const HandedPart* torso = Handed(RigPart::Body);
    const HandedPart* part = Handed(limb);
    if (!torso || !part || !torso->part || !part->part)
        return 0.0f;
    glm::vec3 axis =
        glm::inverse(torso->part->transform.rotation()) * part->part->transform.rotation() * down;
    return DegreesBetween(axis, _restLimbAxis[static_cast<std::size_t>(limb)]);
}

float RagdollController::widestJointGap() const {
    float widest = 0.0f;
    for (JointId joint : _joints)
        widest = std::max(widest, engine().physics.JointGap(joint));
    return widest;
}

void RagdollController::OnFrame() {
    RigidBody* root = rootBody();
    if (_state != RagdollState::Dead || _putAway || !root)
        return;
    if (root->transform().position().y < _diedAtHeight - fallenDepth) {
        for (auto& handed : _parts) {
            if (SceneObject* carrier = handed.carrier.get())
                carrier->SetActive(false);
        }
        _putAway = true;
        return;
    }
    double now = engine().clock.time;
    // A limb may go on rocking at the end of its swing, or dangle over an edge: the hips, the torso and the
    // head tell whether the body has come to rest.
    bool slow = std::all_of(_parts.begin(), _parts.end(), [](const HandedPart& handed) {
        const RigidBody* body = handed.body.get();
        bool core =
            handed.kind == RigPart::Hips || handed.kind == RigPart::Body || handed.kind == RigPart::Head;
        return !body || !core ||
               (glm::length(body->velocity()) < settledSpeed &&
                glm::length(body->angularVelocity()) < settledTurn);
    });
    if (!slow || _slowSince < 0.0)
        _slowSince = slow ? now : -1.0;
    if (now - _diedAt < settleTime || !slow || now - _slowSince < settleHold)
        return;
    for (auto& handed : _parts) {
        RigidBody* body = handed.body.get();
        if (body && !body->isAsleep())
            body->Sleep();
    }
}

void RagdollController::SetState(RagdollState next) {
    if (next == _state)
        return;
    switch (next) {
        case RagdollState::Dead:
            if (!_parts.empty()) {
                HoldStill(false);
            } else {
                Die();
            }
            break;
        case RagdollState::Frozen:
            if (!_parts.empty()) {
                HoldStill(true);
            } else {
                SetAnimationEnabled(false);
            }
            break;
        case RagdollState::Alive:
            Revive();
            break;
    }
    _state = next;
}

void RagdollController::SetAnimationEnabled(bool enabled) {
    // the body is taken over, or held, in the pose it stands in
    ForEachInSubtree<AnimationController>(object(), [enabled](AnimationController& c) {
        if (!enabled)
            c.ShowPose();
        c.enabled = enabled;
    });
}

void RagdollController::Die() {
    NoteRestPose();
    SetAnimationEnabled(false);
    SceneObject* rootPart = FindRigPart(object(), RigPart::Hips);
    if (!rootPart)
        rootPart = FindRigPart(object(), RigPart::Body);
    if (!rootPart)
        return;
    std::vector<std::pair<RigPart, SceneObject*>> parts;
    float shares = 0.0f;
    for (int i = 1; i < rigPartCount; ++i) {
        auto kind = static_cast<RigPart>(i);
        if (SceneObject* part = FindRigPart(object(), kind)) {
            parts.emplace_back(kind, part);
            shares += MassShareOf(kind);
        }
    }
    SilenceCharacter(parts);
    _diedAtHeight = rootPart->transform.position().y;
    _diedAt = engine().clock.time;
    _slowSince = -1.0;
    _putAway = false;
    // the root part first, then the rest in rig order, which has every parent before its children
    std::stable_partition(parts.begin(), parts.end(),
                          [rootPart](const auto& p) { return p.second == rootPart; });
    for (auto [kind, part] : parts)
        HandOver(kind, *part, mass * MassShareOf(kind) / shares);
    JoinParts();
}

void RagdollController::SilenceCharacter(const std::vector<std::pair<RigPart, SceneObject*>>& parts) {
    // the character's own volumes step aside, so they do not fight the bodies that replace them
    auto isPart = [&parts](const SceneObject& o) {
        return std::any_of(parts.begin(), parts.end(), [&o](const auto& p) { return p.second == &o; });
    };
    ForEachInSubtree<Collider>(object(), [&](Collider& c) {
        if (!c.isTrigger && c.enabled && !isPart(c.object())) {
            c.enabled = false;
            _silenced.emplace_back(c);
        }
    });
    ForEachInSubtree<RigidBody>(object(), [&](RigidBody& b) {
        if (!b.isKinematic) {
            b.isKinematic = true;
            _stilled.emplace_back(b);
        }
    });
    // the dead no longer stand in the way of the living: the agents stop steering round where it fell
    ForEachInSubtree<NavObstacle>(object(), [&](NavObstacle& o) {
        if (o.enabled) {
            o.enabled = false;
            _unblocked.emplace_back(o);
        }
    });
    // nor does a shadow stay on the spot where the character stood while its body lies elsewhere
    ForEachInSubtree<BlobShadow>(object(), [&](BlobShadow& shadow) {
        if (shadow.enabled) {
            shadow.enabled = false;
            _unshadowed.emplace_back(shadow);
        }
    });
}

void RagdollController::HandOver(RigPart kind, SceneObject& part, float partMass) {
    HandedPart handed;
    handed.kind = kind;
    handed.part = part;
    handed.parent = part.transform.parent() ? &part.transform.parent()->object() : nullptr;
    handed.localPosition = part.transform.localPosition();
    handed.localRotation = part.transform.localRotation();
    handed.layer = part.layer;
    Collider* own = part.Get<Collider>();
    StockBox box = StockBoxOf(kind);

    // the carrier sits at the middle of the part's volume, so the body turns about it
    SceneObject& carrier = scene().CreateObject(std::string(RigPartName(kind)) + "Ragdoll", &transform());
    carrier.layer = ragdollLayer;
    carrier.transform.SetPosition(part.transform.TransformPoint(own ? own->center : box.center));
    carrier.transform.SetRotation(part.transform.rotation());
    part.transform.SetParent(&carrier.transform, true);
    part.layer = ragdollLayer;
    if (own) {
        handed.ownCollider = own;
        handed.colliderWasEnabled = own->enabled;
        own->enabled = true;
    } else {
        auto& added = carrier.Add<BoxCollider>();
        added.size = box.size * part.transform.lossyScale() / carrier.transform.lossyScale();
    }
    auto& body = carrier.Add<RigidBody>();
    body.mass = partMass;
    body.canSleep = true;
    // The dead have left play: their bodies land on the arena and on one another, and touch nothing alive.
    body.apartFromPlay = true;
    handed.carrier = carrier;
    handed.body = &body;
    _parts.push_back(handed);
}

RagdollController::HandedPart* RagdollController::Handed(RigPart kind) {
    return const_cast<HandedPart*>(std::as_const(*this).Handed(kind));
}

const RagdollController::HandedPart* RagdollController::Handed(RigPart kind) const {
    for (const auto& handed : _parts) {
        if (handed.kind == kind)
            return &handed;
    }
    return nullptr;
}

void RagdollController::NoteRestPose() {
    AnimationController* controller = nullptr;
    ForEachInSubtree<AnimationController>(object(), [&controller](AnimationController& c) {
        if (!controller)
            controller = &c;
    });
    auto rest = [controller](RigPart part) {
        return controller ? controller->RestRotation(part) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    };
    // the arms hang from the torso, the legs from the hips beneath it
    for (RigPart limb : limbs) {
        glm::quat inTorso = JointOf(limb).parent == RigPart::Body
                                ? rest(limb)
                                : glm::inverse(rest(RigPart::Body)) * rest(limb);
        _restLimbAxis[static_cast<std::size_t>(limb)] = inTorso * down;
    }
}

void RagdollController::JoinParts() {
    Physics& physics = engine().physics;
    HandedPart& root = _parts.front();
    for (std::size_t i = 1; i < _parts.size(); ++i) {
        HandedPart& handed = _parts[i];
        JointLayout joint = JointOf(handed.kind);
        HandedPart* parent = Handed(joint.parent);
        if (!parent)
            parent = &root;
        const Transform& pivot = handed.part->transform;
        glm::vec3 axis = pivot.TransformDirection(joint.axis);
        RigidBody& a = *parent->body;
        RigidBody& b = *handed.body;
        _joints.push_back(joint.hinge
                              ? physics.JoinHinge(a, b, pivot.position(), axis, joint.low, joint.high)
                              : physics.JoinConeTwist(a, b, pivot.position(), axis, joint.low, joint.high));
    }
}

void RagdollController::HoldStill(bool still) {
    for (auto& handed : _parts) {
        if (RigidBody* body = handed.body.get())
            body->isKinematic = still;
    }
}

void RagdollController::Revive() {
    for (JointId joint : _joints)
        engine().physics.RemoveJoint(joint);
    _joints.clear();
    // the parts back where they hung, in reverse so each parent is in place before its children
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
        SceneObject* part = it->part.get();
        if (!part)
            continue;
        SceneObject* parent = it->parent.get();
        part->transform.SetParent(parent ? &parent->transform : nullptr, false);
        part->transform.SetLocalPosition(it->localPosition);
        part->transform.SetLocalRotation(it->localRotation);
        part->layer = it->layer;
        if (Collider* c = it->ownCollider.get())
            c->enabled = it->colliderWasEnabled;
    }
    for (auto& handed : _parts) {
        if (SceneObject* carrier = handed.carrier.get())
            scene().Destroy(*carrier);
    }
    _parts.clear();
    for (auto& c : _silenced) {
        if (c)
            c->enabled = true;
    }
    for (auto& b : _stilled) {
        if (b)
            b->isKinematic = false;
    }
    for (auto& o : _unblocked) {
        if (o)
            o->enabled = true;
    }
    for (auto& shadow : _unshadowed) {
        if (shadow)
            shadow->enabled = true;
    }
    _unshadowed.clear();
    _silenced.clear();
    _stilled.clear();
    _unblocked.clear();
    SetAnimationEnabled(true);
}
