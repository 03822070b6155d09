// One frame of the tween runner with 1,000 running tweens: plain float tweens through a getter and a
// setter, and scale tweens on scene objects (bound to their objects, so each step checks the target).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/engine/Engine.h"

namespace {
constexpr int tweenCount = 1000;
constexpr float frame = 1.0f / 60.0f;

void PerTween(benchmark::State& state) {
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(tweenCount),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AdvanceFloatTweens(benchmark::State& state) {
    Clock clock;
    TweenRunner tweens(clock);
    std::vector<float> values(tweenCount, 0.0f);
    for (int i = 0; i < tweenCount; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        tweens
            .To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                       0.5f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        clock.Advance(frame);
        tweens.Advance(clock.deltaTime);
        benchmark::DoNotOptimize(values.data());
    }
    PerTween(state);
}
BENCHMARK(BM_AdvanceFloatTweens);

void BM_AdvanceScaleTweensOnObjects(benchmark::State& state) {
    Engine engine(std::filesystem::temp_directory_path());
    for (int i = 0; i < tweenCount; ++i) {
        SceneObject& object = engine.scene.CreateObject("o");
        engine.tweens.Scale(object.transform, 2.0f, 0.5f + 0.001f * static_cast<float>(i))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        engine.clock.Advance(frame);
        engine.tweens.Advance(engine.clock.deltaTime);
    }
    PerTween(state);
}
BENCHMARK(BM_AdvanceScaleTweensOnObjects);
}  // namespace

BENCHMARK_MAIN();
