// Engine core costs: copying a 50-object template into the scene and removing it again, and one frame
// over many components whose hooks do nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"

namespace {
class Idle : public Component {
public:
    float speed = 1.0f;
    // Ties the template's "speed" key to the field, so the children get 2 in place of the default
    // 1.
    static void Describe(FieldTable<Idle>& t) { t.Field("speed", &Idle::speed); }
};

// Writes 49 children under one root, 50 objects in all, each with one Idle.
std::string FiftyObjectTemplate() {
    std::string children;
    for (int i = 0; i < 49; ++i) {
        // JSON allows no trailing comma, so the comma goes before each child but the first.
        if (i)
            children += ",";
        children +=
            R"({"name": "part)" + std::to_string(i) +
            R"(", "transform": {"position": [0, 1, 0]}, "components": [{"type": "Idle", "speed": 2}]})";
    }
    return R"({"name": "root", "components": [{"type": "Idle"}], "children": [)" + children + "]}";
}

void SpawnAndDestroyFiftyObjects(benchmark::State& state) {
    Engine engine{"."};
    engine.registry.Register<Idle>("Idle");
    auto prefab = Template::Parse(FiftyObjectTemplate(), "bench.json", engine.assets);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            SceneObject& copy = engine.scene.Spawn(*prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
            engine.scene.Destroy(copy);
            // Runs inside the inner loop, so each copy's removal is finished and timed before the
            // next one is spawned.
            engine.scene.RunEndOfFrame();
        }
    }
    // One iteration handles 50 * 1000 objects. The inverted rate is time per object in seconds: a
    // 2 ms iteration gives 0.002 / 50000, which is 40 ns.
    state.counters["ns_per_object"] = benchmark::Counter(
        50.0 * 1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(SpawnAndDestroyFiftyObjects)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void FrameOverTenThousandComponents(benchmark::State& state) {
    Engine engine{"."};
    for (int i = 0; i < 10000; ++i)
        engine.scene.CreateObject("idle").Add<Idle>();
    // One step before timing starts keeps the first frame's one-off work out of the result.
    engine.Step(0.02f);
    for (auto _ : state)
        engine.Step(0.02f);
    // One physics step and one frame step per component each frame.
    state.counters["ns_per_hook"] = benchmark::Counter(
        2.0 * 10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameOverTenThousandComponents)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
}  // namespace

BENCHMARK_MAIN();
