// How fairly the bots treat the player, over whole matches of the real game headless:
//   - IdlePlayer: 20 seeds on each of the five levels, the player's only input the tap that starts the
//     match. Counted: matches lost with the player neither blown up nor on a trap (pushed off the arena),
//     and how far the bots moved the standing player (the largest and the mean of each match's farthest
//     distance from where it stood when the match began, while it lived).
//   - AutopilotStalls: 150 matches played by the autopilot, ten seeds from five starting levels. A stall
//     is a carrier within reach of the rival it chases (closer than 1.5) without touching it (its touch
//     volume reaches 0.85) for over 2 s; beside it, a carrier pressed against its target, ready to pass,
//     for over 2 s without passing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "characters/Bot.h"
#include "characters/CharCollecter.h"
#include "core/Autopilot.h"
#include "core/Boot.h"
#include "core/GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/nav/NavAgent.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "progression/PlayerPreferences.h"
#include "services/MatchContext.h"
#include "services/MatchEvents.h"

namespace {
constexpr float frame = 1.0f / 60.0f;
constexpr double matchLimit = 120.0;  // game seconds; no match of the real game lasts this long
constexpr float reach = 1.5f;
constexpr float touch = 0.85f;
constexpr double stallSeconds = 2.0;

float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The real main scene headless with an in-memory store, seeded, starting on `level`.
class Run {
public:
    Run(std::uint64_t seed, int level) {
        engine.random.Seed(seed);
        auto prefs = std::make_unique<MemoryPrefsStore>();
        prefs->SetInt("level", level);
        PlayerPreferences::UseStore(engine, std::move(prefs));
        engine.display.SetDeviceSize(540, 960);
        LoadMainScene(engine);
    }
    ~Run() { engine.input.SetSource(nullptr); }
    GamePlayManager& gameplay() {
        return *static_cast<GamePlayManager*>(MatchContext::Of(engine).registry.gameplayManager.get());
    }
    bool InGame() {
        return MatchContext::Of(engine).registry.gameplayManager && gameplay().state() == SceneState::InGame;
    }
    MatchEvents& events() { return MatchContext::Of(engine).events; }

    Engine engine{BOMBTAG_BENCH_ASSETS};
};

struct IdleResult {
    bool pushedOff = false;  // lost, not blown up, not on a trap
    float moved = 0.0f;
};

IdleResult PlayIdle(std::uint64_t seed, int level) {
    ScriptedInput tap;
    tap.Tap(0.8, {240.0f, 420.0f});
    Run run(seed, level);
    run.engine.input.SetSource(&tap);
    IdleResult result;
    bool blownUp = false;
    bool died = false;
    MatchEvents::Subscription heard = run.events().Subscribe([&](const MatchEvent& event) {
        if (std::holds_alternative<PlayerDied>(event))
            died = true;
        if (const auto* exploded = std::get_if<BombExploded>(&event)) {
            for (const std::string& victim : exploded->victims)
                blownUp |= victim == "RagdollDummy";
        }
    });
    bool started = false;
    glm::vec3 start(0.0f);
    while (run.engine.clock.time < matchLimit) {
        run.engine.Step(frame);
        if (died)
            break;
        if (!run.InGame()) {
            if (started)
                break;
            continue;
        }
        SceneObject* player = run.gameplay().player.get();
        if (!player || player->name == "dead")
            continue;
        glm::vec3 at = player->transform.position();
        if (!started) {
            started = true;
            start = at;
        }
        result.moved = std::max(result.moved, Flat(at, start));
    }
    heard.Cancel();
    // A trap is only where the player stands on one; a player who never steps stands on one only when
    // pushed there, so a loss without the blast is the bots' doing either way.
    result.pushedOff = died && !blownUp;
    return result;
}

void IdlePlayer(benchmark::State& state) {
    int pushedOff = 0;
    int runs = 0;
    int movedOverHalf = 0;
    float farthest = 0.0f;
    double sum = 0.0;
    for (auto _ : state) {
        for (int level = 1; level <= 5; ++level) {
            for (std::uint64_t seed = 1; seed <= 20; ++seed) {
                IdleResult r = PlayIdle(seed, level);
                ++runs;
                pushedOff += r.pushedOff ? 1 : 0;
                movedOverHalf += r.moved >= 0.5f ? 1 : 0;
                farthest = std::max(farthest, r.moved);
                sum += r.moved;
            }
        }
    }
    state.counters["matches"] = runs;
    state.counters["lost_without_blast"] = pushedOff;
    state.counters["moved_max"] = farthest;
    state.counters["moved_mean"] = sum / std::max(runs, 1);
    state.counters["moved_0.5_or_more"] = movedOverHalf;
}
BENCHMARK(IdlePlayer)->Unit(benchmark::kSecond)->Iterations(1);

// Per carrier: how long it has been near its target without a touch, and pressed against it unpassed.
struct CarrierWatch {
    double near = 0.0;
    double pressed = 0.0;
    bool stallCounted = false;
    bool pressCounted = false;
};

void AutopilotStalls(benchmark::State& state) {
    int stalls = 0;
    int presses = 0;
    int matches = 0;
    for (auto _ : state) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            int level = static_cast<int>((seed - 1) % 5) + 1;
            Run r(seed, level);
            Run* run = &r;
            Autopilot pilot(r.engine);
            r.engine.input.SetSource(&pilot);
            int ended = 0;
            MatchEvents::Subscription heard = run->events().Subscribe([&](const MatchEvent& event) {
                if (std::holds_alternative<PlayerDied>(event) || std::holds_alternative<PlayerWon>(event))
                    ++ended;
            });
            std::map<const Bot*, CarrierWatch> watch;
            double matchStart = 0.0;
            int seen = 0;
            while (ended < 15 && run->engine.clock.time - matchStart < matchLimit) {
                run->engine.Step(frame);
                if (ended != seen) {
                    seen = ended;
                    matchStart = run->engine.clock.time;
                    watch.clear();
                }
                if (!run->InGame())
                    continue;
                for (const Ref<Bot>& bot : run->gameplay().botsInPlay()) {
                    if (!bot || bot->isDead)
                        continue;
                    CarrierWatch& w = watch[bot.get()];
                    NavAgent* agent = bot->object().Get<NavAgent>();
                    Ref<SceneObject> target = bot->target();
                    if (!bot->hasBomb || !agent || agent->isStopped || !target || target->name == "dead") {
                        w = CarrierWatch{};
                        continue;
                    }
                    float d = Flat(bot->transform().position(), target->transform.position());
                    w.near = d < reach && d >= touch ? w.near + frame : 0.0;
                    CharCollecter* collecter = bot->object().Get<CharCollecter>();
                    bool ready = collecter && collecter->bombCounter == -1.0f;
                    w.pressed = d < touch && ready ? w.pressed + frame : 0.0;
                    if (w.near > stallSeconds && !w.stallCounted) {
                        w.stallCounted = true;
                        ++stalls;
                    }
                    if (w.near == 0.0)
                        w.stallCounted = false;
                    if (w.pressed > stallSeconds && !w.pressCounted) {
                        w.pressCounted = true;
                        ++presses;
                    }
                    if (w.pressed == 0.0)
                        w.pressCounted = false;
                }
            }
            heard.Cancel();
            matches += ended;
        }
    }
    state.counters["matches"] = matches;
    state.counters["stalls"] = stalls;
    state.counters["pressed_unpassed"] = presses;
}
BENCHMARK(AutopilotStalls)->Unit(benchmark::kSecond)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
