// The cost of building a level for a match and tearing it down: SetupGame (the player, the level copy, its
// navigation build, the spawn points and the bots) followed by EndSession and the end-of-frame
// destruction that removes what it queued, for each of the five levels. Every repetition times one build,
// so the reported median is the median build. "Cached" finds the level file already parsed, as every
// rebuild after a level's first does; "FirstLoad" reads and parses it again each time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Boot.h"
#include "core/GamePlayManager.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/util/Random.h"
#include "progression/PlayerPreferences.h"
#include "services/MatchContext.h"

namespace {

std::filesystem::path AssetsRoot() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : self.parent_path() / "assets";
}

// The main scene after its first frame, with no level built: each level has been built and torn down once
// so that its files are cached.
class Game {
public:
    static Game& Shared() {
        static Game game;
        return game;
    }

    // Builds `level` and tears it down again; returns the seconds it took.
    double BuildAndTearDown(int level) {
        auto start = std::chrono::steady_clock::now();
        gameplay().SetupGame(level);
        gameplay().EndSession();
        engine.scene.RunEndOfFrame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    Engine engine{AssetsRoot()};

private:
    Game() {
        engine.random.Seed(1);
        PlayerPreferences::UseStore(engine, std::make_unique<MemoryPrefsStore>());
        LoadMainScene(engine);
        engine.Step(1.0f / 60.0f);
        gameplay().EndSession();
        engine.Step(1.0f / 60.0f);
        for (int level = 1; level <= 5; ++level)
            BuildAndTearDown(level);
    }

    GamePlayManager& gameplay() {
        return static_cast<GamePlayManager&>(*MatchContext::Of(engine).registry.gameplayManager);
    }
};

void Cached(benchmark::State& state) {
    Game& game = Game::Shared();
    int level = static_cast<int>(state.range(0));
    for (auto _ : state)
        state.SetIterationTime(game.BuildAndTearDown(level));
}

void FirstLoad(benchmark::State& state) {
    Game& game = Game::Shared();
    int level = static_cast<int>(state.range(0));
    std::string path = "Prefabs/Levels/Level" + std::to_string(level);
    for (auto _ : state) {
        game.engine.assets.Release<Template>(path);
        state.SetIterationTime(game.BuildAndTearDown(level));
    }
}

void PerLevel(benchmark::internal::Benchmark* b) {
    b->DenseRange(1, 5)
        ->ArgName("level")
        ->Iterations(1)
        ->Repetitions(31)
        ->UseManualTime()
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(Cached)->Apply(PerLevel);
BENCHMARK(FirstLoad)->Apply(PerLevel);

BENCHMARK_MAIN();
