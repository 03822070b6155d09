/*
 * Checks how level numbers map to level templates, what is reported to analytics, and how a
 * finished match leads to the next level. Each test builds its own game scene and steps it by
 * frames, then reads the level manager, the stored preferences and the recorded events. The
 * parameterised test ends a session, reports a win or a loss, and follows the wait until the next
 * world stands.
 */
#include "progression/LevelManager.h"

#include <gtest/gtest.h>

#include "../support/GameScene.h"
#include "platform/analytics/MemoryAnalytics.h"

namespace {

// The cast to a reference throws std::bad_cast if the scene's engine holds another kind of
// analytics.
const std::vector<AnalyticsEvent>& Sent(const GameScene& game) {
    return dynamic_cast<const MemoryAnalytics&>(*game.engine.analytics).events();
}

TEST(LevelManager, LevelsCycleOverTheFiveTemplates) {
    // Templates repeat every five levels as (level - 1) % 5 + 1: level 10 gives 9 % 5 + 1 = 5, and
    // level 11 starts again at 1.
    const std::pair<int, int> levelToTemplate[] = {{1, 1},  {2, 2},  {5, 5},  {6, 1},  {7, 2},
                                                   {10, 5}, {11, 1}, {12, 2}, {13, 3}, {100, 5}};
    for (auto [level, real] : levelToTemplate)
        EXPECT_EQ(LevelManager::GetRealLevelToPlay(level), real) << "level " << level;

    GameScene game(12);
    game.Frames(1);
    EXPECT_EQ(game.levels().currentLevel(), 12);
    EXPECT_EQ(game.levels().realLevel(), 2);
    EXPECT_EQ(game.gameplay().world()->name, "Level2");
}

TEST(LevelManager, AMatchStartReportsTheLevelNumberNotTheTemplate) {
    GameScene game(7);
    game.StartMatch();
    ASSERT_EQ(game.gameplay().state(), SceneState::InGame);
    ASSERT_EQ(Sent(game).size(), 1u);
    EXPECT_EQ(Sent(game)[0].kind, AnalyticsEvent::Kind::LevelStarted);
    EXPECT_EQ(Sent(game)[0].level, "7");
    // Level 7 plays template 2, so the "7" reported above can only be the level number.
    EXPECT_EQ(game.levels().realLevel(), 2);
}

struct Result {
    int level;
    bool won;
    int nextLevel;
    int nextTemplate;
};
void PrintTo(const Result& r, std::ostream* os) {
    *os << (r.won ? "won " : "lost ") << "level " << r.level;
}

class LevelResult : public testing::TestWithParam<Result> {};

TEST_P(LevelResult, IsReportedForTheLevelPlayedAndTheDueLevelIsBuiltAfterPointTwoSecondsOfRealTime) {
    const Result result = GetParam();
    GameScene game(result.level);
    game.Frames(1);
    game.gameplay().EndSession();
    if (result.won)
        game.levels().OnLevelSuccess();
    else
        game.levels().OnLevelFail();

    ASSERT_EQ(Sent(game).size(), 1u);
    const AnalyticsEvent& finished = Sent(game)[0];
    EXPECT_EQ(finished.kind, AnalyticsEvent::Kind::LevelFinished);
    EXPECT_EQ(finished.completed, result.won);
    EXPECT_EQ(finished.score, result.won ? 1.0f : 0.0f);
    EXPECT_EQ(finished.level, std::to_string(result.level));
    // Progress is stored at once, before the wait: a win moves on by one level, a loss keeps the
    // same one.
    EXPECT_EQ(game.preferences().GetLevel(), result.nextLevel);
    EXPECT_EQ(game.preferences().GetWinCount(), result.won ? 1 : 0);
    EXPECT_EQ(game.preferences().GetLoseCount(), result.won ? 0 : 1);

    // In slow motion, so that a wait in game time would come far too late.
    game.engine.clock.timeScale = 0.25f;
    game.Frames(11);  // 0.183 s of real time
    EXPECT_EQ(game.levels().currentLevel(), result.level);
    EXPECT_FALSE(game.gameplay().world());
    // Thirteen frames make 0.217 s of real time but only about 0.054 s of game time at quarter
    // speed.
    game.Frames(2);  // 0.217 s
    EXPECT_EQ(game.levels().currentLevel(), result.nextLevel);
    EXPECT_EQ(game.levels().realLevel(), result.nextTemplate);
    ASSERT_TRUE(game.gameplay().world());
    EXPECT_EQ(game.gameplay().world()->name, "Level" + std::to_string(result.nextTemplate));
    EXPECT_EQ(game.gameplay().state(), SceneState::MainMenu);
    // The new level is still in the main menu, so no start event has joined the finish event.
    EXPECT_EQ(Sent(game).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelResult,
                         testing::Values(Result{5, true, 6, 1}, Result{5, false, 5, 5}, Result{6, true, 7, 2},
                                         Result{6, false, 6, 1}, Result{12, false, 12, 2}),
                         [](const auto& info) {
                             // Gives suffixes such as "Win5" and "Lose12", which must be unique
                             // within the suite.
                             return (info.param.won ? "Win" : "Lose") + std::to_string(info.param.level);
                         });
}  // namespace
