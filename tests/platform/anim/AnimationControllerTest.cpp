#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <vector>

#include "platform/anim/CharacterClips.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"
#include "platform/engine/PlatformComponents.h"
#include "tests/platform/anim/RigFixture.h"

using AnimationControllerTest = RigFixture;

TEST_F(AnimationControllerTest, PlaysTheFirstStateAndTriggersMoveItOnOnceEach) {
    SetUpCharacterMachine();
    Frames(1);
    EXPECT_EQ(State(), "Idle");

    controller.SetTrigger("RunningWOBomb");
    Frames(1);
    EXPECT_EQ(State(), "RunWithoutBomb");
    EXPECT_FALSE(controller.IsTriggerSet("RunningWOBomb"));  // used up
    EXPECT_TRUE(controller.IsInTransition());
    Frames(5);
    EXPECT_FALSE(controller.IsInTransition());

    // a trigger for the state already playing waits, unused, until it is reset
    controller.SetTrigger("RunningWOBomb");
    Frames(3);
    EXPECT_TRUE(controller.IsTriggerSet("RunningWOBomb"));
    EXPECT_NEAR(controller.GetCurrentStateInfo().normalizedTime, 9 * dt / 0.6f, 1e-4f);
    controller.ResetTrigger("RunningWOBomb");
    controller.SetTrigger("Stunned");
    Frames(1);
    EXPECT_EQ(State(), "Stun");
}

TEST_F(AnimationControllerTest, ExitTimeReturnsAHitToIdleOnceItHasPlayed) {
    SetUpCharacterMachine();
    controller.SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(State(), "Hit");
    Frames(24);  // 0.48 s of a 0.5 s clip
    EXPECT_EQ(State(), "Hit");
    Frames(2);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimationControllerTest, BoolAndIntegerConditionsDriveTransitions) {
    controller.AddBool("moving");
    controller.AddInteger("dance");
    controller.AddState("Idle", "Idle");
    controller.AddState("Run", "RunWithoutBomb");
    controller.AddState("Dance2", "Dance2");
    controller.AddTransition("Idle", "Run", {AnimationCondition::If("moving")}, 0.0f);
    controller.AddTransition("Run", "Idle", {AnimationCondition::IfNot("moving")}, 0.0f);
    controller.AddTransition("Idle", "Dance2",
                             {AnimationCondition::Greater("dance", 1), AnimationCondition::Less("dance", 3)},
                             0.0f);
    Frames(1);
    controller.SetInteger("dance", 3);
    Frames(1);
    EXPECT_EQ(State(), "Idle");
    controller.SetBool("moving", true);
    Frames(1);
    EXPECT_EQ(State(), "Run");
    EXPECT_TRUE(controller.GetBool("moving"));  // bools are not used up
    controller.SetBool("moving", false);
    controller.SetInteger("dance", 2);
    Frames(1);
    EXPECT_EQ(State(), "Idle");
    Frames(1);
    EXPECT_EQ(State(), "Dance2");
}

TEST_F(AnimationControllerTest, NamingWhatWasNeverAddedIsAMistake) {
    SetUpCharacterMachine();
    controller.AddBool("grounded");
    EXPECT_THROW(controller.SetTrigger("Jump"), std::logic_error);
    EXPECT_THROW(controller.SetBool("Idle", true), std::logic_error);  // a trigger, not a bool
    EXPECT_THROW(controller.SetInteger("grounded", 1), std::logic_error);
    EXPECT_THROW(controller.Play("Fly"), std::logic_error);
    EXPECT_THROW(controller.AddState("Spin", "NoSuchClip"), std::logic_error);
    EXPECT_THROW(controller.AddState("Idle", "Idle"), std::logic_error);
    EXPECT_THROW(controller.AddTransition("Idle", "Nowhere", {}), std::logic_error);
    EXPECT_THROW(controller.AddAnyStateTransition("Idle", {AnimationCondition::Equals("grounded", 1)}),
                 std::logic_error);
    EXPECT_THROW(controller.AddAnyStateTransition("Idle", {AnimationCondition::IfNot("Hit")}),
                 std::logic_error);
    EXPECT_THROW(controller.Play("Idle", 1), std::out_of_range);
}

TEST_F(AnimationControllerTest, PlayStartsAStateAtANormalisedTimeWithoutACrossFade) {
    SetUpCharacterMachine();
    Frames(1);
    controller.Play("Dance3", -1, 0.5f);
    EXPECT_EQ(State(), "Dance3");
    EXPECT_FLOAT_EQ(controller.GetCurrentStateInfo().normalizedTime, 0.5f);
    EXPECT_FALSE(controller.IsInTransition());
    Frames(1);
    AnimationStateInfo info = controller.GetCurrentStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 0.5f + dt / 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 0.8f);
    EXPECT_TRUE(info.loop);
    EXPECT_TRUE(info.IsName("Dance3"));
    // half way through the jumping jack: arms straight out and up, shown at once
    EXPECT_GT(Pointing(armR).y, 0.8f);
    EXPECT_GT(Pointing(armR).x, 0.0f);
    EXPECT_LT(Pointing(armL).x, 0.0f);
}

TEST_F(AnimationControllerTest, TheRunsRaiseALeftThenARightFootEventEveryStridePair) {
    SetUpCharacterMachine();
    auto& recorder = model.Add<EventRecorder>();
    auto& elsewhere = legL.Add<EventRecorder>();
    controller.Play("RunWithoutBomb", 0, 0.0f);
    Frames(60);  // 1.2 s, two stride pairs of 0.6 s
    ASSERT_EQ(recorder.events.size(), 4u);
    const int expected[] = {CharacterClips::leftFoot, CharacterClips::rightFoot, CharacterClips::leftFoot,
                            CharacterClips::rightFoot};
    const double at[] = {0.15, 0.45, 0.75, 1.05};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(recorder.events[i].name, "FeetTouch");
        EXPECT_EQ(recorder.events[i].intParameter, expected[i]);
        EXPECT_NEAR(recorder.times[i], at[i], dt + 1e-4);
    }
    // only the controller's own object hears its events
    EXPECT_TRUE(elsewhere.events.empty());
}

TEST_F(AnimationControllerTest, PlayingFromPastAStrikeSkipsItAndTheCarryRunHasTheSameFeet) {
    SetUpCharacterMachine();
    auto& recorder = model.Add<EventRecorder>();
    controller.Play("RunWithBomb", -1, 0.3f);
    Frames(15);  // 0.3 s: from 0.3 to 0.8 of the clip
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].intParameter, CharacterClips::rightFoot);
    // carrying: both hands over the head
    EXPECT_GT(Pointing(armL).y, 0.85f);
    EXPECT_GT(Pointing(armR).y, 0.85f);
}

TEST_F(AnimationControllerTest, RunsSwingTheLegsAndIdleLetsTheArmsHang) {
    SetUpCharacterMachine();
    controller.Play("RunWithoutBomb");
    Frames(8);  // about a quarter of the stride pair: left leg forward, right leg back, arms opposite
    EXPECT_GT(Pointing(legL).z, 0.4f);
    EXPECT_LT(Pointing(legR).z, -0.4f);
    EXPECT_LT(Pointing(armL).z, -0.3f);
    controller.Play("Idle");
    Frames(1);
    EXPECT_LT(Pointing(armL).y, -0.9f);
    EXPECT_NEAR(Pointing(legL).z, 0.0f, 1e-4f);
    // parts keep their rest positions but for the clip's shifts
    EXPECT_NEAR(glm::distance(head.transform.localPosition(), glm::vec3(0.0f, 0.6f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(AnimationControllerTest, ARigMissingPartsStillPlaysTheOnesItHas) {
    engine.scene.Destroy(armL);
    SceneObject& loose = engine.scene.CreateObject("Loose");
    SceneObject& onlyArm = Part("ArmR", loose, {0.3f, 0.0f, 0.0f});
    auto& partial = loose.Add<AnimationController>();
    partial.AddState("Run", "RunWithBomb");
    SetUpCharacterMachine();
    controller.SetTrigger("Dance1");
    Frames(30);
    EXPECT_GT(Pointing(onlyArm).y, 0.9f);
    EXPECT_EQ(State(), "Dance1");
}

TEST(AnimationControllerTemplate, ACoinTemplateSpinsItsDefaultClipAndAMisspeltClipIsReported) {
    Engine engine(BOMBTAG_TEST_ASSETS);
    RegisterPlatformComponents(engine.registry);
    auto coin = Template::Parse(
        R"({"objects": [{"name": "Coin", "components": [{"type": "AnimationController", "defaultClip": "CoinSpin"}]}]})",
        "Prefabs/Coin.json", engine.assets);
    SceneObject& spun = engine.scene.Spawn(*coin, {2.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0));
    for (int i = 0; i < 13; ++i)
        engine.Step(0.02f);
    // a quarter turn (and a bit) about up, bobbing around where it was placed
    glm::vec3 facing = spun.transform.forward();
    EXPECT_NEAR(facing.x, std::sin(glm::radians(360.0f * 0.26f)), 1e-3f);
    EXPECT_NEAR(spun.transform.position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(spun.transform.position().y, 0.5f + 0.1f * std::sin(glm::radians(360.0f * 0.26f)), 1e-4f);

    try {
        Template::Parse(
            R"({"objects": [{"name": "Coin", "components": [{"type": "AnimationController", "defaultClip": "CoinSpn"}]}]})",
            "Prefabs/Coin.json", engine.assets);
        FAIL() << "a misspelt clip must not load";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Prefabs/Coin.json: /objects/0/components/0/defaultClip: unknown clip \"CoinSpn\"");
    }
}

namespace {
// The same rig in a run of its own, for a test to play alongside its fixture.
struct OtherRig : RigFixture {
    void TestBody() override {}
    using RigFixture::controller;
    using RigFixture::engine;
    using RigFixture::Frames;
    using RigFixture::SetUpCharacterMachine;
};

std::vector<glm::vec3> PartPlaces(const std::vector<SceneObject*>& parts) {
    std::vector<glm::vec3> places;
    for (SceneObject* part : parts) {
        places.push_back(part->transform.localPosition());
        places.push_back(glm::eulerAngles(part->transform.localRotation()));
    }
    return places;
}
}  // namespace

// A run that makes no picture leaves the parts below the rig root be until they are asked for; then they
// stand exactly as in a run that draws, cross-fades and parts left by a clip included.
TEST_F(AnimationControllerTest, WithoutPicturesThePartsTakeTheDrawnPoseWhenAskedFor) {
    OtherRig drawn;
    engine.pictures = false;
    SetUpCharacterMachine();
    drawn.SetUpCharacterMachine();
    std::vector<SceneObject*> parts = {&hips, &body, &head, &armL, &armR, &legL, &legR};
    std::vector<glm::vec3> rest = PartPlaces(parts);
    for (const char* trigger : {"RunningWOBomb", "Dance2", "Hit"}) {
        controller.SetTrigger(trigger);
        drawn.controller.SetTrigger(trigger);
        Frames(7);
        drawn.Frames(7);
        EXPECT_EQ(PartPlaces(parts), rest) << "left be while " << trigger << " plays";
        controller.ShowPose();
        std::vector<SceneObject*> drawnRig;
        for (RigPart part : {RigPart::Hips, RigPart::Body, RigPart::Head, RigPart::ArmL, RigPart::ArmR,
                             RigPart::LegL, RigPart::LegR})
            drawnRig.push_back(FindRigPart(drawn.controller.object(), part));
        EXPECT_EQ(PartPlaces(parts), PartPlaces(drawnRig)) << "as drawn after " << trigger;
        // shown once, the parts are left be again
        rest = PartPlaces(parts);
    }
}

// A run without pictures poses a rig's root only for a clip that says it moves the root, so a clip that
// moves it unannounced is refused the first time it is sampled.
TEST(ProceduralClipTest, AClipMovesTheRigRootOnlyIfItSaysSo) {
    auto spin = [](float phase, RigPose& pose) { pose.Turn(RigPart::Root, {0.0f, 360.0f * phase, 0.0f}); };
    ProceduralClip announced("Spin", 1.0f, true, spin, {}, true);
    EXPECT_TRUE(announced.Sample(0.25f).Moves(RigPart::Root));
    ProceduralClip unannounced("Spin", 1.0f, true, spin);
    EXPECT_THROW(unannounced.Sample(0.25f), std::logic_error);
}
