#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "services/DuoBehavior.h"

class BombZoneController;
class RagdollController;
#include "platform/render/ParticleEffect.h"

// The bomb: attaches to its carrier (the first pick-up and every pass) and explodes, killing every
// character within its radius that no wall shields and throwing the bodies as ragdolls.
class Bomb : public DuoBehavior {
public:
    Ref<SceneObject> owner;  // the current carrier's object; empty until the first attach
    bool isExploded = false;
    bool isAttached = false;
    Ref<ParticleEffect> fuse;
    Ref<ParticleEffect> explode;

    static void Describe(FieldTable<Bomb>& t) {
        t.Field("fuse", &Bomb::fuse).Field("explode", &Bomb::explode);
    }

    void OnCreate() override;
    void OnFirstFrame() override { LoadManagers(); }
    void OnFrame() override;

    // Makes the character whose object is `ownerTransform` the carrier.
    void AttachTo(Transform& ownerTransform);
    // Blows the bomb up.
    void Explode();

    static constexpr float radius = 3.0f;  // blast radius; also the ground zone's final scale
    static constexpr float power = 45.0f;  // horizontal launch speed of a blown-up body
    // Least share of `power` that throws a body sideways, for one straight below the blast.
    static constexpr float leastAway = 0.15f;
    // How fast the blast swings a blown-up body's arms about their shoulders, radians per second forward
    // and as much outward.
    static constexpr float armSwing = 4.0f;

private:
    void Fall();
    void HitVictim(SceneObject& victim, glm::vec3 center);
    static void FlingLimbs(RagdollController& ragdoll);

    Ref<SceneObject> pickUpRegion;
    Ref<BombZoneController> myZone;
};
