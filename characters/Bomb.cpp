#include "characters/Bomb.h"

#include <algorithm>

#include "characters/BombZoneController.h"
#include "characters/Bot.h"
#include "characters/CharCollecter.h"
#include "characters/CharMovement.h"
#include "platform/anim/RagdollController.h"
#include "platform/assets/Template.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Layers.h"
#include "platform/tween/ColorTweens.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "services/MatchDisplay.h"
#include "services/MatchEvents.h"
#include "services/MatchRules.h"
#include "services/TransformExtensions.h"

void Bomb::OnCreate() {
    pickUpRegion = scene().FindNamed("PickUpRegion");
}

void Bomb::OnFrame() {
    if (engine().input.KeyPressed(Key::H) && !isExploded)
        Explode();
    if (object().tag == "Bomb" && !isAttached && !isExploded)
        Fall();
}

void Bomb::Fall() {
    // A released bomb drops until it rests on something solid, so that someone runs into it. It settles a
    // little into what it lands on: on a head, the touch volume then meets it and its owner has it.
    constexpr float fallSpeed = 9.0f;
    constexpr float restHeight = 0.4f;
    glm::vec3 position = transform().position();
    for (const RayHit& hit : engine().physics.RayHits(position, glm::vec3(0, -1, 0), restHeight + 0.01f)) {
        if (!hit.collider->isTrigger && &hit.collider->object() != &object())
            return;
    }
    if (position.y < -20.0f)
        return;
    transform().SetPosition(position - glm::vec3(0.0f, fallSpeed * engine().clock.deltaTime, 0.0f));
}

void Bomb::AttachTo(Transform& ownerTransform) {
    MatchRules& gameplay = *gameplayManager;

    // The ground zone and the fuse start with the first carrier.
    if (!gameplay.activeBombZone && !isAttached) {
        const Template& zoneTemplate = gameplay.Prefab("BombZone");
        SceneObject& zone = scene().Spawn(zoneTemplate, ownerTransform.position(),
                                          zoneTemplate.objects().front().rotation, &ownerTransform);
        gameplay.activeBombZone = zone;
        myZone = zone.Get<BombZoneController>();
        if (myZone)
            myZone->ZoneStart(static_cast<float>(gameplay.bombExplosionTime), radius);
        if (auto* fuseSound = object().Get<SoundSource>())
            fuseSound->Play();
        if (fuse)
            fuse->Play();
    }

    bool fromPlayer = false;
    if (owner) {
        auto* previous = owner->Get<CharCollecter>();
        if (previous && previous->isPlayer) {
            uiManager->PopText("Good Job!", true, "#90f74f");
            audioManager->PlaySfx("Good", 1.0f);
            fromPlayer = true;
        }
    }
    isAttached = true;
    if (gameplay.activeBombZone)
        gameplay.activeBombZone->transform.SetParent(&ownerTransform, false);
    for (Collider* collider : object().GetAll<Collider>())
        collider->enabled = false;
    owner = ownerTransform.object();

    Transform* rigRoot = ownerTransform.parent();
    auto places = TransformExtensions::FindObjectsWithTag(rigRoot ? *rigRoot : ownerTransform, "BombPlace");
    if (!places.empty())
        transform().SetParent(&places.front()->transform, true);
    Ref<Bomb> self = this;
    animManager->CallAfter(
        [self] {
            if (self)
                self->transform().SetLocalPosition(glm::vec3(0.0f));
        },
        0.05f);
    if (pickUpRegion && pickUpRegion->activeSelf())
        pickUpRegion->SetActive(false);

    auto* carrier = ownerTransform.object().Get<CharCollecter>();
    if (carrier)
        carrier->activeBomb = object();
    if (carrier && carrier->isPlayer) {
        uiManager->PopText("You Got The Bomb!", true, "#f74f4f");
        uiManager->FeelBombTaken();
        audioManager->PlaySfx("Bad", 1.0f);
    } else if (!fromPlayer) {
        audioManager->PlaySfx("Bad", 1.0f);
        auto* bot = ownerTransform.object().Get<Bot>();
        uiManager->PopText((bot ? bot->myName : ownerTransform.object().name) + " Got the Bomb!", true,
                           "#eddf5c");
    }
}

void Bomb::Explode() {
    isExploded = true;
    transform().SetParent(nullptr, true);
    if (explode)
        explode->transform().SetParent(nullptr, true);
    audioManager->PlaySfx("Explode", 1.0f);
    gameplayManager->CamShake(3.0f, 2.0f, 1.25f);
    if (auto* fuseSound = object().Get<SoundSource>())
        fuseSound->Stop();
    if (explode) {
        explode->Play();
        // Detached from the bomb, the effect would outlive it in the scene: it goes once its last
        // particle has faded (one that removes itself counts the effects below it too).
        if (!explode->destroyWhenDone)
            scene().Destroy(explode->object(), explode->duration + explode->lifetime);
    }

    Ref<Bomb> self = this;
    animManager->CallAfter(
        [self] {
            if (!self)
                return;
            if (self->myZone)
                self->scene().Destroy(self->myZone->object());
            self->scene().Destroy(self->object());
        },
        0.1f);

    glm::vec3 center = transform().position();
    std::vector<SceneObject*> hitList;
    unsigned wallMask = Layers::Mask({"Wall"});
    for (Collider* hit : engine().physics.CollidersInSphere(center, radius)) {
        SceneObject& victim = hit->object();
        if (victim.tag != "Player" && victim.tag != "Bot")
            continue;
        // A character reaches into the blast with several colliders; it is blown up once.
        if (std::find(hitList.begin(), hitList.end(), &victim) != hitList.end())
            continue;
        bool shielded =
            engine().physics.SegmentHits(victim.transform.position(), transform().position(), wallMask);
        if (shielded && owner != &victim)
            continue;
        hitList.push_back(&victim);
    }
    // The explosion is traced before the kills it causes, so a trace reads in the order things happen.
    if (events().on()) {
        BombExploded exploded;
        for (SceneObject* victim : hitList)
            exploded.victims.push_back(gameplayManager->CharacterName(*victim));
        events().Publish(exploded);
    }
    for (SceneObject* victim : hitList)
        HitVictim(*victim, center);
    gameplayManager->BombExploded();
}

void Bomb::HitVictim(SceneObject& victim, glm::vec3 center) {
    if (auto* movement = victim.Get<CharMovement>()) {
        audioManager->PlaySfx("Oops", 1.0f);
        movement->SetDead();
    }
    if (auto* bot = victim.Get<Bot>()) {
        if (auto* label = victim.FindInDescendants<WorldText>())
            scene().Destroy(label->object());
        if (auto* renderer = victim.FindInDescendants<MeshRenderer>())
            TweenMaterialColor(engine().tweens, *renderer, Color{0.5f, 0.5f, 0.5f, 1.0f}, 1.0f);
        bot->SetDead();
    }
    gameplayManager->Kill(victim);

    // Throw the body: away from the blast horizontally, always upwards.
    Transform* rigRoot = victim.transform.parent();
    if (!rigRoot)
        return;
    auto* ragdoll = rigRoot->object().FindInDescendants<RagdollController>();
    if (!ragdoll)
        return;
    // The ragdoll has its body only once it is dead, so the switch comes before the throw.
    ragdoll->SetState(RagdollState::Dead);
    RigidBody* body = ragdoll->rootBody();
    if (!body)
        return;
    glm::vec3 offset = body->transform().position() - center;
    glm::vec3 d = glm::length(offset) > 0.0f ? glm::normalize(offset) : glm::vec3(0.0f);
    glm::vec2 away(d.x, d.z);
    // Straight below the blast (the carrier holds the bomb over its head) the body would only go up and
    // come down where it stood: it is blown over backwards as well.
    if (glm::length(away) < leastAway) {
        glm::vec3 back = -victim.transform.forward();
        away = glm::normalize(away + glm::vec2(back.x, back.z) * leastAway) * leastAway;
    }
    body->AddVelocityChange({away.x * power, 55.0f, away.y * power});
    body->maxAngularVelocity = 0.7f;
    FlingLimbs(*ragdoll);
}

void Bomb::FlingLimbs(RagdollController& ragdoll) {
    // The blow reaches the arms as well: they swing loose, up and out about the shoulders, so the body
    // flies, tumbles and lands limp, never in the pose it stood in. The legs are left to the tumble: swung
    // apart they would land the body standing astride.
    ragdoll.Swing(RigPart::ArmL, {-armSwing, 0.0f, -armSwing});
    ragdoll.Swing(RigPart::ArmR, {-armSwing, 0.0f, armSwing});
}
