// One physics step of an arena in play: ten characters running about (the player on a dynamic body, nine
// bots on kinematic ones), 40 static boxes (the floor, walls and blocks) and 20 triggers (coins and plates).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/util/Random.h"

namespace {
// The constructor places everything from a fixed seed, so each repetition starts from the same
// arena. Run first steers the characters and then advances the physics, and the benchmark times
// both together. Fifty untimed runs come first, one second of simulated time, so that measuring
// starts with the characters already in motion.
struct Arena {
    Arena() {
        Random random(7);
        SceneObject& floor = engine.scene.CreateObject("floor");
        floor.transform.SetPosition({0, -0.5f, 0});
        floor.Add<BoxCollider>().size = {40, 1, 40};
        for (int i = 0; i < 39; ++i) {
            SceneObject& block = engine.scene.CreateObject("block" + std::to_string(i));
            block.transform.SetPosition({random.Range(-18.0f, 18.0f), 0.75f, random.Range(-18.0f, 18.0f)});
            block.Add<BoxCollider>().size = {random.Range(0.5f, 3.0f), 1.5f, random.Range(0.5f, 3.0f)};
        }
        for (int i = 0; i < 20; ++i) {
            SceneObject& coin = engine.scene.CreateObject("coin" + std::to_string(i));
            coin.transform.SetPosition({random.Range(-18.0f, 18.0f), 0.5f, random.Range(-18.0f, 18.0f)});
            auto& box = coin.Add<BoxCollider>();
            box.size = {0.6f, 0.6f, 0.6f};
            box.isTrigger = true;
        }
        for (int i = 0; i < 10; ++i) {
            SceneObject& character = engine.scene.CreateObject("character" + std::to_string(i));
            // The characters start in a row from x = -15 to x = 12. The spacing of 3 is far more
            // than two capsule radii, 0.7, so they do not overlap one another at the start.
            character.transform.SetPosition({-15.0f + 3.0f * static_cast<float>(i), 0.0f, 0.0f});
            auto& capsule = character.Add<CapsuleCollider>();
            capsule.radius = 0.35f;
            capsule.height = 1.8f;
            // The centre is half the height above the object's origin, so the origin is at the
            // character's feet, level with the floor's top.
            capsule.center = {0, 0.9f, 0};
            auto& body = character.Add<RigidBody>();
            body.isKinematic = i > 0;
            // With rotation frozen, contacts cannot tip the player's capsule over.
            body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = true;
            characters.push_back(&character);
        }
    }

    // Moves every character a step along its own circle, as the frame before a physics step does.
    void Run() {
        ++tick;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            // The heading turns by 0.02 radians a tick, so a full circle takes about 314 ticks.
            // Adding i sets neighbouring characters one radian apart, so they do not move in step.
            float angle = 0.02f * static_cast<float>(tick) + static_cast<float>(i);
            glm::vec3 heading(std::cos(angle), 0.0f, std::sin(angle));
            if (i == 0) {
                // The dynamic body is given a velocity and the physics step moves it, so contacts
                // can still hold it back. Setting it on every tick also resets the vertical speed
                // to zero.
                characters[i]->Get<RigidBody>()->SetVelocity(heading * 3.6f);
            } else {
                Transform& t = characters[i]->transform;
                // Kinematic bodies are moved directly, by 3.4 x 0.02 = 0.068 units a tick. The
                // 0.02 has to match the physics step below for the speed to be 3.4 units a second.
                t.SetPosition(t.position() + heading * (3.4f * 0.02f));
            }
        }
        engine.physics.Step(0.02f);
    }

    Engine engine{"."};
    std::vector<SceneObject*> characters;
    int tick = 0;
};

void PhysicsStepTenCharactersFortyBoxesTwentyTriggers(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 50; ++i)
        arena.Run();
    for (auto _ : state)
        arena.Run();
}
BENCHMARK(PhysicsStepTenCharactersFortyBoxesTwentyTriggers)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
}  // namespace

BENCHMARK_MAIN();
