// Two games in one process, stepped frame by frame in turn, each with the autopilot and a seed of its
// own: each writes the trace that a run of the game on its own writes, byte for byte. Whatever one game
// kept process-wide (its registry, its preferences, its random draws, its trace) would show in the other.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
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

TEST(TwoGames, SideBySideInOneProcessTraceAsTheyDoInRunsOfTheirOwn) {
    const std::vector<std::uint64_t> seeds = {3, 11};
    TempFolder folder;
    std::vector<std::string> alone;
    for (std::uint64_t seed : seeds) {
        std::filesystem::path run = folder.path() / std::to_string(seed);
        std::filesystem::create_directories(run);
        BombtagRun result =
            BombtagRun::Start({"--headless", "--autoplay", "--matches", "100", "--frames",
                               std::to_string(frames), "--seed", std::to_string(seed), "--data-dir",
                               (run / "data").string(), "--trace", (run / "trace.jsonl").string()},
                              run);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        alone.push_back(BombtagRun::Slurp(run / "trace.jsonl"));
    }

    std::vector<std::unique_ptr<InProcessGame>> games;
    for (std::uint64_t seed : seeds)
        games.push_back(std::make_unique<InProcessGame>(seed));
    for (int frame = 0; frame < frames; ++frame) {
        for (auto& game : games)
            game->engine.Step(1.0f / 60.0f);
    }

    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const std::string together = games[i]->written.str();
        EXPECT_NE(together.find("\"event\":\"explode\""), std::string::npos) << "seed " << seeds[i];
        EXPECT_EQ(together, alone[i]) << "seed " << seeds[i];
    }
    EXPECT_NE(alone[0], alone[1]) << "the seeds play different matches";
}
}  // namespace
