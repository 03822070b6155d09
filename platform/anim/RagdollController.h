#pragma once

#include <vector>

#include "platform/anim/RagdollState.h"
#include "platform/anim/RigPart.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Collider;
class RigidBody;

// The ragdoll of a character, on its rig root: the rig parts (see RigPart) found beneath it become one
// thrown body when the character dies. Switching to Dead stops every AnimationController under the rig
// root, moves the root part ("Hips", or "Body" in a rig without hips) out from under the character to the
// rig root, where it stays where it is, gathers every other part beneath it, puts them on the "Ragdoll"
// layer with a collider each (a part's own collider if it has one, else a box of the stock size for its
// kind) and gives the root part a dynamic RigidBody of `mass`, so the whole body falls, tumbles and lands
// as one. The character's own solid colliders are switched off and its bodies made kinematic so they do
// not fight the ragdoll; its triggers are left alone. Whoever kills the character throws the body
// through rootBody() after the switch. Frozen holds the pose (or the fallen body) where it is; Alive puts
// everything back as it was. The parts stay beneath the rig root, so they go when the character goes.
class RagdollController : public Component {
public:
    float mass = 1.0f;  // of the whole thrown body

    static void Describe(FieldTable<RagdollController>& t) { t.Field("mass", &RagdollController::mass); }

    RagdollState state() const { return _state; }
    // Switches to `next`; switching to the state it is in changes nothing.
    void SetState(RagdollState next);
    // The body of the root part while the ragdoll has one (from the switch to Dead until it is Alive
    // again), else null.
    RigidBody* rootBody() const;

private:
    struct HandedPart {
        Ref<SceneObject> part;
        Ref<SceneObject> parent;  // where it hung before
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        int layer = 0;
        Ref<Collider> collider;  // the one it took part with
        bool colliderAdded = false;
        bool colliderWasEnabled = true;
    };

    void Die();
    void HoldStill(bool still);
    void Revive();
    void SetAnimationEnabled(bool enabled);

    RagdollState _state = RagdollState::Alive;
    std::vector<HandedPart> _parts;  // the root part first
    Ref<RigidBody> _body;
    bool _bodyAdded = false;
    bool _bodyWasKinematic = false;
    std::vector<Ref<Collider>> _silenced;  // the character's solids switched off
    std::vector<Ref<RigidBody>> _stilled;  // the character's bodies made kinematic
};
