// Navigation on an arena of 40 x 40 units with 30 box obstacles: building the surface, rebuilding it in
// place after an obstacle moved (with ten agents on it), and paths between random points.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/util/Random.h"

namespace {
// Each of the three benchmarks builds its own Arena, and the constructor lays out the floor and
// the blocks before it builds the surface, so timing starts with a finished mesh. The generator's
// fixed seed gives every arena the same blocks, and the random points drawn later continue the
// same sequence. The blocks are kept by pointer so that the update benchmark can move them between
// rebuilds.
struct Arena {
    Arena() {
        SceneObject& floor = engine.scene.CreateObject("floor");
        floor.tag = "Platform";
        floor.transform.SetPosition({0, -0.5f, 0});
        floor.Add<BoxCollider>().size = {40, 1, 40};
        for (int i = 0; i < 30; ++i) {
            SceneObject& block = engine.scene.CreateObject("block" + std::to_string(i));
            // A centre at 0.75 with a height of 1.5 rests the block on the floor's top, which is
            // at 0. A centre at 17 plus half of the largest width, 1.5, reaches 18.5 and so stays
            // within the floor's edge at 20.
            block.transform.SetPosition({random.Range(-17.0f, 17.0f), 0.75f, random.Range(-17.0f, 17.0f)});
            block.Add<BoxCollider>().size = {random.Range(0.5f, 3.0f), 1.5f, random.Range(0.5f, 3.0f)};
            blocks.push_back(&block);
        }
        surface = &engine.scene.CreateObject("navmesh").Add<NavSurface>();
        surface->BuildNavMesh();
    }
    glm::vec3 RandomPoint() { return {random.Range(-19.0f, 19.0f), 0.0f, random.Range(-19.0f, 19.0f)}; }

    Random random{11};
    Engine engine{"."};
    std::vector<SceneObject*> blocks;
    NavSurface* surface = nullptr;
};

// The constructor has already built the mesh once, so every timed build runs on a surface that was
// built before.
void NavBuild(benchmark::State& state) {
    Arena arena;
    for (auto _ : state)
        arena.surface->BuildNavMesh();
}
BENCHMARK(NavBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void NavUpdateInPlaceWithTenAgents(benchmark::State& state) {
    Arena arena;
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        SceneObject& bot = arena.engine.scene.CreateObject("bot" + std::to_string(i));
        // A random point can fall inside a block, so the bot is placed at the point the surface
        // reports as nearest.
        bot.transform.SetPosition(*arena.surface->NearestPoint(arena.RandomPoint()));
        auto& capsule = bot.Add<CapsuleCollider>();
        capsule.radius = 0.35f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        bot.Add<RigidBody>().isKinematic = true;
        agents.push_back(&bot.Add<NavAgent>());
    }
    arena.engine.Step(1.0f / 60.0f);
    for (NavAgent* agent : agents)
        agent->SetDestination(arena.RandomPoint());
    int tick = 0;
    for (auto _ : state) {
        // A trigger plate has slid a block aside or back.
        SceneObject& block = *arena.blocks[tick % arena.blocks.size()];
        block.transform.SetPosition(block.transform.position() + glm::vec3(tick % 2 ? -2.0f : 2.0f, 0, 0));
        ++tick;
        arena.surface->UpdateInPlace();
    }
}
BENCHMARK(NavUpdateInPlaceWithTenAgents)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void NavCalculatePathBetweenRandomPoints(benchmark::State& state) {
    Arena arena;
    std::vector<std::pair<glm::vec3, glm::vec3>> pairs;
    // The pairs are drawn before the loop so that the timing holds no random number work. The loop
    // wraps around after 1024 paths.
    for (int i = 0; i < 1024; ++i)
        pairs.emplace_back(arena.RandomPoint(), arena.RandomPoint());
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [from, to] = pairs[next++ % pairs.size()];
        benchmark::DoNotOptimize(arena.surface->CalculatePath(from, to));
    }
}
BENCHMARK(NavCalculatePathBetweenRandomPoints)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
}  // namespace

BENCHMARK_MAIN();
