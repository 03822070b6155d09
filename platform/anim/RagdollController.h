#pragma once

#include <array>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/anim/RagdollState.h"
#include "platform/anim/RigPart.h"
#include "platform/assets/Fields.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Collider;
class NavObstacle;
class BlobShadow;
class RigidBody;

// The ragdoll of a character, on its rig root: the rig parts (see RigPart) found beneath it become a
// jointed body when the character dies. Switching to Dead stops every AnimationController under the rig
// root and hands each part to a body of its own: a carrier object under the rig root, placed at the centre
// of the part's volume so the part turns about its own middle, holds the part, a collider (the part's own
// if it has one, else a box of the stock size for its kind) and a dynamic RigidBody with the part's share
// of `mass`. The bodies are joined where the rig bends: ball joints at the neck, the shoulders and the hips,
// a hinge at the waist, each limited to what a body can do. Everything sits on the "Ragdoll" layer. The
// character's own solid colliders are switched off and its bodies made kinematic so they do not fight the
// ragdoll, and so are its navigation obstacle (agents stop steering round where it stood) and its ground
// shadow (which would stay on that spot); its triggers are left alone. Whoever kills the character throws the
// body through rootBody() after the switch; the joints carry the blow on to the other parts. Frozen holds the
// pose (or the fallen body) where it is; Alive puts every part back as it was and removes the carriers, their
// bodies and joints, so a living character costs the physics nothing. A dead body that has landed is put to
// sleep, and one that has fallen far below where it died (off the arena) is put away: its carriers are
// switched off. The carriers stay beneath the rig root, so they go when the character goes.
class RagdollController : public Component {
public:
    float mass = 1.0f;  // of the whole body, shared out over its parts

    static void Describe(FieldTable<RagdollController>& t) { t.Field("mass", &RagdollController::mass); }

    RagdollState state() const { return _state; }
    // Switches to `next`; switching to the state it is in changes nothing.
    void SetState(RagdollState next);
    // The body of the root part while the ragdoll has one (from the switch to Dead until it is Alive
    // again), else null.
    RigidBody* rootBody() const;
    // The body of one part while the ragdoll has it, else null.
    RigidBody* partBody(RigPart part) const;
    // Sets a part swinging about the joint it hangs from, at an angular velocity in radians per second about
    // the part's own axes, the joint keeping still as the rest of the body moves it; changes nothing while
    // the ragdoll has no body for it.
    void Swing(RigPart part, glm::vec3 angularVelocity);
    // Every part's body while the ragdoll has them, the root part's first; empty otherwise.
    std::vector<RigidBody*> bodies() const;
    // How far the widest of the joints has given right now (see Physics::JointGap); 0 without joints.
    float widestJointGap() const;
    // How far the torso's long axis leans from the vertical, in degrees, while the ragdoll has its bodies;
    // 0 otherwise.
    float torsoTilt() const;
    // How far a limb (an arm or a leg) has turned from where it pointed in the rest pose, seen from the
    // torso, in degrees, while the ragdoll has its bodies; 0 otherwise or for a part the rig lacks.
    float limbTurnFromRest(RigPart limb) const;
    // Whether the body fell so far below where it died that it was put away.
    bool putAway() const { return _putAway; }

    void OnFrame() override;

private:
    struct HandedPart {
        RigPart kind = RigPart::Root;
        Ref<SceneObject> part;
        Ref<SceneObject> parent;  // where it hung before
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        int layer = 0;
        Ref<Collider> ownCollider;  // the part's own collider, if it took part with it
        bool colliderWasEnabled = true;
        Ref<SceneObject> carrier;  // holds the part, its body and, without an own collider, its box
        Ref<RigidBody> body;
    };

    void SilenceCharacter(const std::vector<std::pair<RigPart, SceneObject*>>& parts);
    void HandOver(RigPart kind, SceneObject& part, float partMass);
    void JoinParts();
    HandedPart* Handed(RigPart kind);
    const HandedPart* Handed(RigPart kind) const;
    // Notes where each limb points in the rest pose, before the body is handed over.
    void NoteRestPose();
    void Die();
    void HoldStill(bool still);
    void Revive();
    void SetAnimationEnabled(bool enabled);

    RagdollState _state = RagdollState::Alive;
    std::vector<HandedPart> _parts;  // the root part first, then parents before their children
    std::vector<JointId> _joints;
    // Where each limb pointed in the rest pose, in the torso's space, by RigPart.
    std::array<glm::vec3, rigPartCount> _restLimbAxis{};
    float _diedAtHeight = 0.0f;  // of the root part, when the ragdoll took over
    double _diedAt = 0.0;        // game time then
    double _slowSince = -1.0;    // game time since which every part has been slow; -1 while one is not
    bool _putAway = false;
    std::vector<Ref<Collider>> _silenced;      // the character's solids switched off
    std::vector<Ref<RigidBody>> _stilled;      // the character's bodies made kinematic
    std::vector<Ref<NavObstacle>> _unblocked;  // the character's navigation obstacles switched off
    std::vector<Ref<BlobShadow>> _unshadowed;  // and its ground shadows
};
