#include <gtest/gtest.h>

#include "platform/anim/RagdollController.h"
#include "platform/assets/Template.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/BlobShadow.h"
#include "platform/scene/Layers.h"
#include "tests/platform/anim/RigFixture.h"

// A character as the templates build it: a rig root holding the ragdoll, the character's object with
// its capsule and body standing on the ground, and the animated model beneath it.
class RagdollTest : public RigFixture {
protected:
    SceneObject& ground = engine.scene.CreateObject("Ground");
    SceneObject& rigRoot = engine.scene.CreateObject("PlayerRig");
    SceneObject& character = engine.scene.CreateObject("Player", &rigRoot.transform);
    RagdollController& ragdoll = rigRoot.Add<RagdollController>();
    CapsuleCollider* capsule = nullptr;
    RigidBody* characterBody = nullptr;

    RagdollTest() {
        auto& floor = ground.Add<BoxCollider>();
        floor.size = {200.0f, 1.0f, 200.0f};
        floor.center = {0.0f, -0.5f, 0.0f};
        capsule = &character.Add<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.9f;
        capsule->center = {0.0f, 0.95f, 0.0f};
        characterBody = &character.Add<RigidBody>();
        characterBody->freezeRotationX = characterBody->freezeRotationZ = true;
        model.transform.SetParent(&character.transform, false);
        SetUpCharacterMachine();
        controller.SetTrigger("RunningWOBomb");
    }

    // Kills the character and throws its body the way the bomb does.
    void KillAndThrow(glm::vec3 velocityChange) {
        ragdoll.SetState(RagdollState::Dead);
        RigidBody* body = ragdoll.rootBody();
        ASSERT_NE(body, nullptr);
        body->AddVelocityChange(velocityChange);
        body->maxAngularVelocity = 0.7f;
    }
};

TEST_F(RagdollTest, ADeadBodyIsThrownTumblesAndLandsWhileTheCharacterStaysPut) {
    Frames(25);
    glm::vec3 standing = character.transform.position();
    glm::quat upright = hips.transform.rotation();
    float startHeight = hips.transform.position().y;
    // The blow goes to the hips, which carry a fifth of the body: the joints share it out, and the body
    // flies off at (6, 7, 0).
    KillAndThrow({30.0f, 35.0f, 0.0f});

    float highest = startHeight;
    for (int i = 0; i < 400; ++i) {
        engine.Step(dt);
        highest = std::max(highest, hips.transform.position().y);
    }
    // thrown up and away, fallen back and at rest on the ground, turned over on the way
    EXPECT_GT(highest, startHeight + 1.5f);
    EXPECT_GT(hips.transform.position().x, standing.x + 5.0f);
    EXPECT_LT(hips.transform.position().y, 0.8f);
    EXPECT_GT(hips.transform.position().y, -0.1f);
    EXPECT_LT(glm::length(ragdoll.rootBody()->velocity()), 0.2f);
    float turned = glm::degrees(
        2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(upright, hips.transform.rotation())))));
    EXPECT_GT(turned, 30.0f);

    // the parts went as one body, on their layer, still beneath the rig root; the animation let go of them
    EXPECT_LT(glm::distance(head.transform.position(), hips.transform.position()), 1.0f);
    EXPECT_LT(glm::distance(legL.transform.position(), hips.transform.position()), 0.5f);
    for (SceneObject* part : {&hips, &body, &head, &armL, &armR, &legL, &legR}) {
        EXPECT_EQ(part->layer, Layers::Index("Ragdoll")) << part->name;
        EXPECT_TRUE(part->transform.IsChildOf(rigRoot.transform)) << part->name;
        EXPECT_FALSE(part->transform.IsChildOf(character.transform)) << part->name;
    }
    EXPECT_FALSE(controller.enabled);
    // the character's own capsule stepped aside and its body stayed where it stood
    EXPECT_FALSE(capsule->enabled);
    EXPECT_TRUE(characterBody->isKinematic);
    EXPECT_LT(glm::distance(character.transform.position(), standing), 1e-4f);
    EXPECT_EQ(ragdoll.state(), RagdollState::Dead);
}

TEST_F(RagdollTest, FrozenHoldsTheBodyAndAliveRebuildsTheCharacter) {
    glm::vec3 legRest = legL.transform.localPosition();
    Frames(5);
    KillAndThrow({0.0f, 5.0f, 0.0f});
    Frames(10);
    ragdoll.SetState(RagdollState::Frozen);
    glm::vec3 held = hips.transform.position();
    Frames(20);
    EXPECT_LT(glm::distance(hips.transform.position(), held), 1e-4f);

    ragdoll.SetState(RagdollState::Alive);
    Frames(1);
    EXPECT_EQ(ragdoll.rootBody(), nullptr);
    EXPECT_EQ(hips.transform.parent(), &model.transform);
    EXPECT_EQ(legL.transform.parent(), &hips.transform);
    EXPECT_NEAR(glm::distance(legL.transform.localPosition(), legRest), 0.0f, 1e-5f);
    EXPECT_EQ(hips.Get<RigidBody>(), nullptr);
    EXPECT_EQ(legL.Get<BoxCollider>(), nullptr);
    EXPECT_EQ(legL.layer, 0);
    EXPECT_TRUE(capsule->enabled);
    EXPECT_FALSE(characterBody->isKinematic);
    EXPECT_TRUE(controller.enabled);
    EXPECT_EQ(State(), "RunWithoutBomb");
}

TEST_F(RagdollTest, FreezingALiveCharacterHoldsItsPoseWithoutPhysics) {
    Frames(10);
    ragdoll.SetState(RagdollState::Frozen);
    glm::quat pose = legL.transform.localRotation();
    Frames(10);
    EXPECT_EQ(legL.transform.localRotation(), pose);
    EXPECT_EQ(ragdoll.rootBody(), nullptr);
    ragdoll.SetState(RagdollState::Dead);
    EXPECT_NE(ragdoll.rootBody(), nullptr);
}

TEST_F(RagdollTest, TheThrownPartsGoWithTheCharacter) {
    Frames(5);
    KillAndThrow({3.0f, 3.0f, 0.0f});
    Frames(10);
    Ref<SceneObject> thrownHead(head);
    engine.scene.Destroy(rigRoot);
    Frames(1);
    EXPECT_FALSE(thrownHead);
    Frames(10);
}

TEST(RagdollTemplate, TheMassIsATemplateField) {
    Engine engine(BOMBTAG_TEST_ASSETS);
    RegisterPlatformComponents(engine.registry);
    auto rig = Template::Parse(
        R"({"objects": [{"name": "Rig", "components": [{"type": "RagdollController", "mass": 3.5}],
            "children": [{"name": "Hips"}]}]})",
        "Prefabs/Player/Player.json", engine.assets);
    SceneObject& spawned = engine.scene.Spawn(*rig, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    auto* ragdoll = spawned.Get<RagdollController>();
    ASSERT_NE(ragdoll, nullptr);
    ragdoll->SetState(RagdollState::Dead);
    ASSERT_NE(ragdoll->rootBody(), nullptr);
    EXPECT_EQ(ragdoll->rootBody()->mass, 3.5f);
}

// A body that has landed is put to sleep, so it no longer costs the physics; one thrown off the world
// is switched off once it has fallen far.
TEST_F(RagdollTest, ALandedBodySleepsAndOneThatFellAwayIsPutAway) {
    Frames(5);
    KillAndThrow({0.0f, 10.0f, 0.0f});
    Frames(250);  // 5 s: landed and settled
    for (RigidBody* part : ragdoll.bodies())
        EXPECT_EQ(part->velocity(), glm::vec3(0.0f)) << part->object().name;
    glm::vec3 lying = hips.transform.position();
    Frames(50);
    EXPECT_EQ(hips.transform.position(), lying);

    // again, with nothing to land on
    ragdoll.SetState(RagdollState::Alive);
    engine.scene.Destroy(ground);
    Frames(5);
    KillAndThrow({0.0f, 10.0f, 0.0f});
    Frames(150);  // 3 s of falling: far below
    ASSERT_NE(ragdoll.rootBody(), nullptr);
    EXPECT_FALSE(ragdoll.rootBody()->object().activeInHierarchy());
    float putAway = hips.transform.position().y;
    Frames(20);
    EXPECT_EQ(hips.transform.position().y, putAway) << "no longer falling";
    ragdoll.SetState(RagdollState::Alive);
    Frames(1);
    EXPECT_TRUE(hips.activeInHierarchy());
    EXPECT_EQ(hips.transform.parent(), &model.transform);
}

// Nothing of the dead stays standing where the character stood: its navigation obstacle and its ground
// shadow go with the take-over and come back with the character.
TEST_F(RagdollTest, TheDeadLeaveNoObstacleNorShadowWhereTheyStood) {
    auto& obstacle = character.Add<NavObstacle>();
    auto& shadow = character.Add<BlobShadow>();
    Frames(5);
    KillAndThrow({0.0f, 5.0f, 0.0f});
    EXPECT_FALSE(obstacle.enabled);
    EXPECT_FALSE(shadow.enabled);
    Frames(10);
    ragdoll.SetState(RagdollState::Alive);
    EXPECT_TRUE(obstacle.enabled);
    EXPECT_TRUE(shadow.enabled);
}

// How the body lies is read against the rest pose the controller saw first, not against the pose the
// character died in: a limb that hung at rest reads as 0, one swung about its joint reads as the swing,
// and a torso laid on its back reads as lying.
TEST_F(RagdollTest, TheRestingPoseIsMeasuredFromTheRestPose) {
    Frames(10);  // running: the limbs swing away from rest
    ragdoll.SetState(RagdollState::Dead);
    glm::quat torso = body.transform.rotation();
    glm::quat leg = legL.transform.rotation();
    glm::quat onItsBack = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    body.transform.SetRotation(onItsBack);
    // the left arm hangs along the torso as at rest; the right one is raised 40 degrees out to its side;
    // the left leg keeps the stride it died in
    armL.transform.SetRotation(onItsBack);
    armR.transform.SetRotation(onItsBack * glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1)));
    legL.transform.SetRotation(onItsBack * glm::inverse(torso) * leg);

    EXPECT_NEAR(ragdoll.torsoTilt(), 90.0f, 0.5f);
    EXPECT_NEAR(ragdoll.limbTurnFromRest(RigPart::ArmL), 0.0f, 0.5f);
    EXPECT_NEAR(ragdoll.limbTurnFromRest(RigPart::ArmR), 40.0f, 0.5f);
    EXPECT_GT(ragdoll.limbTurnFromRest(RigPart::LegL), 15.0f) << "the stride it died in, not its rest";
    ragdoll.SetState(RagdollState::Alive);
    EXPECT_EQ(ragdoll.torsoTilt(), 0.0f);
    EXPECT_EQ(ragdoll.limbTurnFromRest(RigPart::ArmR), 0.0f);
}
