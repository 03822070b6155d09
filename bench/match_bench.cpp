// The bots' share of a frame on level 5 (seven bots) while a match is played, the autopilot at the pointer:
// the cost of all bots' frame steps together in each frame, and of the whole frame beside it. Only frames
// of play count, from the release of a bomb to its blast; the level is set back to 5 after every match.
// Beside them, the game time simulated per second over every frame stepped; and that again for a run
// without pictures, as a headless game plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "characters/Bot.h"
#include "core/Autopilot.h"
#include "core/Boot.h"
#include "core/GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/util/Random.h"
#include "progression/PlayerPreferences.h"
#include "services/MatchContext.h"

namespace {
using Stopwatch = std::chrono::steady_clock;
constexpr int benchLevel = 5;
constexpr float frame = 1.0f / 60.0f;

double Microseconds(Stopwatch::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0.0;
    auto at = values.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// The real main scene headless, with an in-memory store at level 5 and the autopilot playing.
class Level5Run {
public:
    explicit Level5Run(bool pictures = true) {
        engine.pictures = pictures;
        engine.random.Seed(1);
        auto prefs = std::make_unique<MemoryPrefsStore>();
        store = prefs.get();
        store->SetInt("level", benchLevel);
        PlayerPreferences::UseStore(engine, std::move(prefs));
        engine.display.SetDeviceSize(540, 960);
        LoadMainScene(engine);
        engine.input.SetSource(&pilot);
    }
    ~Level5Run() { engine.input.SetSource(nullptr); }

    GamePlayManager* Gameplay() {
        return static_cast<GamePlayManager*>(MatchContext::Of(engine).registry.gameplayManager.get());
    }
    // A frame in which a bomb is live or carried.
    bool Playing() {
        const GamePlayManager* gameplay = Gameplay();
        return gameplay && gameplay->state() == SceneState::InGame &&
               (gameplay->bombCarrier || (gameplay->bomb && gameplay->bomb->tag == "Bomb"));
    }
    // Steps one frame; the bots' frame steps run after the engine's and are timed on their own.
    void Step(double& botsMicroseconds, double& frameMicroseconds) {
        ++framesStepped;
        if (Gameplay() && Gameplay()->state() != SceneState::InGame)
            store->SetInt("level", benchLevel);
        std::vector<Ref<Bot>> bots;
        if (Gameplay()) {
            for (const Ref<Bot>& bot : Gameplay()->botsInPlay()) {
                // A bot whose first frame is still to come is left to the engine.
                if (bot && bot->gameplayManager) {
                    bot->enabled = false;
                    bots.push_back(bot);
                }
            }
        }
        auto start = Stopwatch::now();
        engine.Step(frame);
        auto engineDone = Stopwatch::now();
        for (const Ref<Bot>& bot : bots) {
            if (bot)
                bot->OnFrame();
        }
        auto botsDone = Stopwatch::now();
        for (const Ref<Bot>& bot : bots) {
            if (bot)
                bot->enabled = true;
        }
        botsMicroseconds = Microseconds(botsDone - engineDone);
        frameMicroseconds = Microseconds(botsDone - start);
        steppedMicroseconds += frameMicroseconds;
    }

    Engine engine{BOMBTAG_BENCH_ASSETS};
    Autopilot pilot{engine};
    MemoryPrefsStore* store = nullptr;
    long framesStepped = 0;            // every frame, played or not
    double steppedMicroseconds = 0.0;  // their cost
};

void BotFrameStepsOnLevel5(benchmark::State& state) {
    Level5Run run;
    std::vector<double> bots;
    std::vector<double> frames;
    for (auto _ : state) {
        double botsTime = 0.0;
        double frameTime = 0.0;
        bool counted = false;
        while (!counted) {
            counted = run.Playing();
            run.Step(botsTime, frameTime);
        }
        bots.push_back(botsTime);
        frames.push_back(frameTime);
        state.SetIterationTime(botsTime * 1e-6);
    }
    double botsMedian = Percentile(bots, 0.5);
    double frameMedian = Percentile(frames, 0.5);
    state.counters["bots_median_us"] = botsMedian;
    state.counters["bots_p90_us"] = Percentile(bots, 0.9);
    state.counters["frame_median_us"] = frameMedian;
    state.counters["bots_share"] = frameMedian > 0.0 ? botsMedian / frameMedian : 0.0;
    // Game time over the time it took, menus, hand-outs and result screens included, as the headless run
    // counts it.
    state.counters["sim_per_wall"] =
        static_cast<double>(run.framesStepped) * frame * 1e6 / run.steppedMicroseconds;
}
BENCHMARK(BotFrameStepsOnLevel5)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(6000);

// A minute of game time per iteration, menus, hand-outs and result screens included.
void HeadlessLevel5Matches(benchmark::State& state) {
    Level5Run run(false);
    for (auto _ : state) {
        double botsTime = 0.0;
        double frameTime = 0.0;
        for (int i = 0; i < 3600; ++i)
            run.Step(botsTime, frameTime);
    }
    state.counters["sim_per_wall"] =
        static_cast<double>(run.framesStepped) * frame * 1e6 / run.steppedMicroseconds;
}
BENCHMARK(HeadlessLevel5Matches)->Unit(benchmark::kMillisecond)->Iterations(15);
}  // namespace

BENCHMARK_MAIN();
