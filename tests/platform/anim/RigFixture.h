#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimationController.h"
#include "platform/anim/AnimationEventHandler.h"
#include "platform/engine/Engine.h"

// Hears the animation events on its object.
struct EventRecorder : Component, AnimationEventHandler {
    std::vector<AnimationEvent> events;
    std::vector<double> times;
    void OnAnimationEvent(const AnimationEvent& event) override {
        events.push_back(event);
        times.push_back(engine().clock.time);
    }
};

// A character model built the way the templates build it, with its controller set up as the game's
// character animator sets it up: one trigger per animation, each reachable from any state, and the two
// hit reactions falling back to idle when they have played.
class RigFixture : public ::testing::Test {
protected:
    static constexpr float dt = 0.02f;

    Engine engine{BOMBTAG_TEST_ASSETS};
    SceneObject& model = engine.scene.CreateObject("Model");
    SceneObject& hips = Part("Hips", model, {0.0f, 0.9f, 0.0f});
    SceneObject& body = Part("Body", hips, {0.0f, 0.1f, 0.0f});
    SceneObject& head = Part("Head", body, {0.0f, 0.6f, 0.0f});
    SceneObject& armL = Part("ArmL", body, {-0.35f, 0.5f, 0.0f});
    SceneObject& armR = Part("ArmR", body, {0.35f, 0.5f, 0.0f});
    SceneObject& legL = Part("LegL", hips, {-0.15f, 0.0f, 0.0f});
    SceneObject& legR = Part("LegR", hips, {0.15f, 0.0f, 0.0f});
    AnimationController& controller = model.Add<AnimationController>();

    SceneObject& Part(const char* name, SceneObject& parent, glm::vec3 at) {
        SceneObject& part = engine.scene.CreateObject(name, &parent.transform);
        part.transform.SetLocalPosition(at);
        return part;
    }

    void SetUpCharacterMachine() {
        const std::vector<std::pair<std::string, std::string>> animations = {
            {"Idle", "Idle"},
            {"Dance1", "Dance1"},
            {"Dance2", "Dance2"},
            {"Dance3", "Dance3"},
            {"RunningWBomb", "RunWithBomb"},
            {"Hit", "Hit"},
            {"GetHit", "GetHit"},
            {"RunningWOBomb", "RunWithoutBomb"},
            {"Stunned", "Stun"},
        };
        for (const auto& [trigger, clip] : animations) {
            controller.AddTrigger(trigger);
            controller.AddState(clip, clip);
        }
        for (const auto& [trigger, clip] : animations)
            controller.AddAnyStateTransition(clip, {AnimationCondition::If(trigger)});
        controller.AddTransition("Hit", "Idle", {}, 0.2f, 1.0f);
        controller.AddTransition("GetHit", "Idle", {}, 0.2f, 1.0f);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(dt);
    }
    std::string State() const { return controller.GetCurrentStateInfo().name; }
    // Where a limb hanging down along -Y points in the world.
    static glm::vec3 Pointing(const SceneObject& limb) {
        return limb.transform.TransformDirection({0, -1, 0});
    }
};
