#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameScene.h"
#include "core/Autopilot.h"

namespace {
struct MatchEnd {
    bool won;
    double seconds;
};

// The autopilot plays in the player's place, through the pointer alone, from the first touch on the menu
// to the result buttons, match after match: it wins some and loses some, and no match drags on.
TEST(AutopilotRun, MatchesEndInBothWinsAndLossesEachWithinFiveMinutes) {
    GameScene game(1, 3);
    Autopilot pilot(game.engine);
    game.engine.input.SetSource(&pilot);
    std::vector<MatchEnd> ends;
    std::size_t seen = 0;
    double started = -1.0;
    auto bothSeen = [&] {
        for (; seen < game.events.size(); ++seen) {
            const auto& e = game.events[seen];
            if (e.name != "scene_state")
                continue;
            std::string value = e.Field("value");
            if (value == "InGame")
                started = e.time;
            if ((value == "WinStage" || value == "DeadStage") && started >= 0.0) {
                ends.push_back({value == "WinStage", e.time - started});
                started = -1.0;
            }
        }
        bool won = false;
        bool lost = false;
        for (const MatchEnd& end : ends)
            (end.won ? won : lost) = true;
        return (won && lost) || ends.size() >= 24;
    };
    game.RunUntil(bothSeen, 24 * 300.0);
    game.engine.input.SetSource(nullptr);

    int won = 0;
    for (const MatchEnd& end : ends) {
        won += end.won ? 1 : 0;
        EXPECT_LE(end.seconds, 300.0);
    }
    EXPECT_GT(won, 0);
    EXPECT_LT(won, static_cast<int>(ends.size()));
}
}  // namespace
