#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../support/GameScene.h"
#include "core/Autopilot.h"

namespace {
// Every event of an autoplayed stretch of play, in order: the trace lines with every field (numbers,
// flags and lists too), after the events of loading with their time and text fields.
std::vector<std::string> PlayedEvents(int level, std::uint64_t seed, bool pictures, double seconds) {
    GameScene game(level, seed);
    std::ostringstream trace;
    game.managers().trace.Open(&trace, &game.engine.clock);
    game.engine.pictures = pictures;
    Autopilot pilot(game.engine);
    game.engine.input.SetSource(&pilot);
    game.Seconds(seconds);
    game.engine.input.SetSource(nullptr);
    std::vector<std::string> lines = game.EventLines();
    game.managers().trace.Open(nullptr, nullptr);
    std::istringstream written(trace.str());
    for (std::string line; std::getline(written, line);)
        lines.push_back(line);
    return lines;
}

struct PlayCase {
    int level;
    std::uint64_t seed;
};

class PicturelessRun : public ::testing::TestWithParam<PlayCase> {};

// A run that makes no picture skips the work done only for one; the game plays exactly the same.
TEST_P(PicturelessRun, PlaysTheSameMatchesAsOneThatDraws) {
    const PlayCase run = GetParam();
    std::vector<std::string> drawn = PlayedEvents(run.level, run.seed, true, 90.0);
    std::vector<std::string> undrawn = PlayedEvents(run.level, run.seed, false, 90.0);
    ASSERT_GT(drawn.size(), 50u) << "matches were played";
    EXPECT_EQ(undrawn, drawn);
}

INSTANTIATE_TEST_SUITE_P(Levels, PicturelessRun,
                         ::testing::Values(PlayCase{1, 3}, PlayCase{3, 8}, PlayCase{5, 1}),
                         [](const ::testing::TestParamInfo<PlayCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "Seed" +
                                    std::to_string(info.param.seed);
                         });
}  // namespace
