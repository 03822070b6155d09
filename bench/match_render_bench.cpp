// The game as drawn in its window: the time of one frame during a Level5 match that the autopilot plays
// (the 540 x 960 window, drawn off-screen at 480 x 853 and scaled up), as its median and 99th percentile,
// once as a first run dresses the player and once with the player in the look of the most triangles, and
// the start-up from nothing to the settled main menu. It needs a display: run it under
// xvfb-run -a -s "-screen 0 1280x1024x24", with LP_NUM_THREADS setting the software renderer's threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/Autopilot.h"
#include "core/Boot.h"
#include "core/GamePlayManager.h"
#include "look/Dresser.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/util/Random.h"
#include "platform/window/WindowError.h"
#include "progression/LevelManager.h"
#include "progression/PlayerPreferences.h"
#include "services/Looks.h"
#include "services/MatchContext.h"
#include "ui/GUIManager.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float frameStep = 1.0f / 60.0f;

std::filesystem::path AssetsRoot() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : self.parent_path() / "assets";
}

// A fresh in-memory store at that level, as a first run of the game would have.
void FreshStore(Engine& engine, int level) {
    auto store = std::make_unique<MemoryPrefsStore>();
    store->SetInt("level", level);
    PlayerPreferences::UseStore(engine, std::move(store));
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// CPU time of the whole process (the software renderer's threads too), which on a busy machine shows the
// work of a frame better than the wall clock does.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    std::size_t at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

GamePlayManager& Gameplay(Engine& engine) {
    return static_cast<GamePlayManager&>(*MatchContext::Of(engine).registry.gameplayManager);
}

// The triangles of the piece `character` wears.
std::size_t PieceTriangles(SceneObject& character) {
    std::size_t triangles = 0;
    for (SceneObject* piece : Dresser::WornParts(character)) {
        for (MeshRenderer* renderer : piece->GetAllInDescendants<MeshRenderer>()) {
            for (int submesh = 0; renderer->mesh && submesh < renderer->mesh->SubmeshCount(); ++submesh)
                triangles += renderer->mesh->Triangles(submesh).size() / 3;
        }
    }
    return triangles;
}

// The look whose piece has the most triangles, tried on the player of the built menu; the player is
// dressed back in the first look after.
int HeaviestLook(Engine& engine) {
    GamePlayManager& gameplay = Gameplay(engine);
    int heaviest = 0;
    std::size_t most = 0;
    for (int look = 0; look < static_cast<int>(Looks().size()); ++look) {
        gameplay.DressCharacters(look);
        if (std::size_t triangles = PieceTriangles(*gameplay.player); triangles > most) {
            most = triangles;
            heaviest = look;
        }
    }
    gameplay.DressCharacters(0);
    return heaviest;
}

void Level5Match(benchmark::State& state, bool heaviest) {
    Engine engine(AssetsRoot());
    engine.random.Seed(5);
    FreshStore(engine, 5);
    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>(engine, WindowOptions{});
    } catch (const WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    LoadMainScene(engine);
    engine.Step(frameStep);
    int wearing = heaviest ? HeaviestLook(engine) : 0;
    Autopilot pilot(engine);
    engine.input.SetSource(&pilot);
    // every match is set up in the first look: the heaviest goes on again whenever a match is built
    const SceneObject* dressed = nullptr;
    auto frame = [&] {
        window->PumpEvents();
        engine.Step(frameStep);
        if (SceneObject* player = Gameplay(engine).player.get(); player && player != dressed && wearing) {
            Gameplay(engine).DressCharacters(wearing);
            dressed = player;
        }
    };
    auto inLevel5Match = [&] {
        return MatchContext::Of(engine).registry.gameplayManager->state() == SceneState::InGame &&
               MatchContext::Of(engine).registry.levelManager->realLevel() == 5;
    };
    // Frames outside a Level5 match (the menu, result screens) are run but not timed; the first second of
    // the match fills the shader, mesh and glyph caches and is not timed either.
    constexpr int patience = 60 * 120;
    int waited = 0;
    while (!inLevel5Match() && ++waited < patience)
        frame();
    for (int i = 0; i < 60; ++i)
        frame();

    std::vector<double> frames;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        while (!inLevel5Match()) {
            if (++waited > patience) {
                state.SkipWithError("the autopilot left level 5");
                break;
            }
            frame();
        }
        Clock::time_point start = Clock::now();
        double cpuStart = ProcessCpuSeconds();
        frame();
        double seconds = Seconds(Clock::now() - start);
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1000.0);
    }
    engine.input.SetSource(nullptr);
    if (frames.empty())
        return;
    state.counters["median_ms"] = Percentile(frames, 0.5);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["max_ms"] = Percentile(frames, 1.0);
    state.counters["cpu_ms"] = cpuSeconds * 1000.0 / static_cast<double>(frames.size());
    state.counters["look"] = wearing;
}
void Level5MatchFrame(benchmark::State& state) {
    Level5Match(state, false);
}
void Level5MatchFrameWearingTheHeaviestLook(benchmark::State& state) {
    Level5Match(state, true);
}
// 30 s of match time at 60 frames a second.
BENCHMARK(Level5MatchFrame)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMillisecond);
BENCHMARK(Level5MatchFrameWearingTheHeaviestLook)
    ->UseManualTime()
    ->Iterations(1800)
    ->Unit(benchmark::kMillisecond);

// From an empty process state to the frame on which the main menu has settled, in real time and at the
// game's own pace of 60 frames a second: the engine, the window with its renderer, the main scene with
// the first level built, then the menu's half second of appearing.
void StartupToSettledMenu(benchmark::State& state) {
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Engine engine(AssetsRoot());
        engine.random.Seed(1);
        FreshStore(engine, 1);
        Window window(engine, WindowOptions{});
        LoadMainScene(engine);
        Clock::time_point loaded = Clock::now();
        auto& ui = static_cast<GUIManager&>(*MatchContext::Of(engine).registry.uiManager);
        window.Run([&] { return ui.guiActiveState == UIState::MainMenu; });
        Clock::time_point settled = Clock::now();
        state.SetIterationTime(Seconds(settled - start));
        state.counters["load_ms"] = Seconds(loaded - start) * 1000.0;
        state.counters["menu_ms"] = Seconds(settled - loaded) * 1000.0;
    }
}
BENCHMARK(StartupToSettledMenu)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
