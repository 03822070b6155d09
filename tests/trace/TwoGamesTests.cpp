// Two games in one process, stepped frame by frame in turn on one thread or each on a thread of its own,
// each with the autopilot and a seed of its own: each writes the trace that a run of the game on its own
// writes, byte for byte. Whatever one game kept process-wide (its registry, its preferences, its random
// draws, its trace, the slots its Refs resolve through) would show in the other, or race with it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Autopilot.h"
#include "core/Boot.h"
#include "platform/engine/Engine.h"
#include "progression/PlayerPreferences.h"
#include "services/MatchContext.h"
#include "tests/platform/prefs/TempFolder.h"
#include "tests/support/BombtagRun.h"

namespace {
constexpr int frames = 2400;  // 40 s of play: hand-outs, passes, explosions and a result screen

// A game set up as a headless autoplayed run of the game sets itself up, writing its trace to memory.
struct InProcessGame {
    explicit InProcessGame(std::uint64_t seed) : engine(BOMBTAG_TEST_ASSETS), pilot(engine) {
        engine.random.Seed(seed);
        engine.display.SetDeviceSize(540, 960);
        MatchContext::Of(engine).trace.Open(&written, &engine.clock);
        LoadMainScene(engine);
        engine.input.SetSource(&pilot);
    }
    ~InProcessGame() { engine.input.SetSource(nullptr); }

    Engine engine;
    Autopilot pilot;
    std::ostringstream written;
};

// The traces of the seeds' headless autoplayed runs of the game, each in a process of its own.
std::vector<std::string> TracesOfRunsAlone(const std::vector<std::uint64_t>& seeds,
                                           const TempFolder& folder) {
    std::vector<std::string> alone;
    for (std::uint64_t seed : seeds) {
        std::filesystem::path run = folder.path() / std::to_string(seed);
        std::filesystem::create_directories(run);
        BombtagRun result =
            BombtagRun::Start({"--headless", "--autoplay", "--matches", "100", "--frames",
                               std::to_string(frames), "--seed", std::to_string(seed), "--data-dir",
                               (run / "data").string(), "--trace", (run / "trace.jsonl").string()},
                              run);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        alone.push_back(BombtagRun::Slurp(run / "trace.jsonl"));
    }
    return alone;
}

void ExpectTheSameTraces(const std::vector<std::uint64_t>& seeds, const std::vector<std::string>& together,
                         const std::vector<std::string>& alone) {
    ASSERT_EQ(together.size(), seeds.size());
    ASSERT_EQ(alone.size(), seeds.size());
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        EXPECT_NE(together[i].find("\"event\":\"explode\""), std::string::npos) << "seed " << seeds[i];
        EXPECT_EQ(together[i], alone[i]) << "seed " << seeds[i];
    }
    EXPECT_NE(alone[0], alone[1]) << "the seeds play different matches";
}

TEST(TwoGames, SideBySideInOneProcessTraceAsTheyDoInRunsOfTheirOwn) {
    const std::vector<std::uint64_t> seeds = {3, 11};
    TempFolder folder;
    std::vector<std::string> alone = TracesOfRunsAlone(seeds, folder);

    std::vector<std::unique_ptr<InProcessGame>> games;
    for (std::uint64_t seed : seeds)
        games.push_back(std::make_unique<InProcessGame>(seed));
    for (int frame = 0; frame < frames; ++frame) {
        for (auto& game : games)
            game->engine.Step(1.0f / 60.0f);
    }

    std::vector<std::string> together;
    for (auto& game : games)
        together.push_back(game->written.str());
    ExpectTheSameTraces(seeds, together, alone);
}

TEST(TwoGames, OnTwoThreadsOfOneProcessTraceAsTheyDoInRunsOfTheirOwn) {
    const std::vector<std::uint64_t> seeds = {3, 11};
    TempFolder folder;
    std::vector<std::string> alone = TracesOfRunsAlone(seeds, folder);

    // Each game is made, played and taken down on its own thread, all at once with the other.
    std::vector<std::string> together(seeds.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        threads.emplace_back([&together, &seeds, i] {
            InProcessGame game(seeds[i]);
            for (int frame = 0; frame < frames; ++frame)
                game.engine.Step(1.0f / 60.0f);
            together[i] = game.written.str();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ExpectTheSameTraces(seeds, together, alone);
}
}  // namespace
