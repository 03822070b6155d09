/*
 * Drives the whole main scene with simulated time and taps to check when the interface's state
 * machine takes a request, drops it or refuses it, and how the label counting the remaining
 * players behaves. Each test builds its own GameScene, so the clock, the analytics events and the
 * interface state start afresh. A test lets time pass, taps or calls SetUIState, then reads
 * guiActiveState for the interface and gameplay().state() for the match. The two are checked apart
 * because a running match leaves guiActiveState at MainMenu.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiSceneHelpers.h"
#include "platform/analytics/MemoryAnalytics.h"

using namespace ui_scene;

namespace {
// Counts matches by their LevelStarted events. The cast is unchecked, so the scene's analytics
// must really be a MemoryAnalytics; with another kind in its place the behaviour is undefined.
int LevelsStarted(const GameScene& game) {
    int started = 0;
    for (const AnalyticsEvent& e : static_cast<const MemoryAnalytics&>(*game.engine.analytics).events())
        started += e.kind == AnalyticsEvent::Kind::LevelStarted ? 1 : 0;
    return started;
}
}  // namespace

TEST(UIStateMachine, TouchesBeforeTheMenuHasSettledDoNotStartAMatch) {
    GameScene game;
    // The menu's sections appear 0.25 s after the first frame and settle 0.25 s later.
    game.Seconds(0.3);
    EXPECT_EQ(game.ui().guiActiveState, UIState::Preload);
    game.Tap();
    // The waits add up to 0.4 s, which leaves the frames of the two taps less than 0.1 s before
    // the menu settles at 0.5 s.
    game.Seconds(0.1);
    game.Tap();
    EXPECT_EQ(game.ui().guiActiveState, UIState::Preload) << "still before 0.5 s";
    EXPECT_EQ(game.gameplay().state(), SceneState::MainMenu);
    EXPECT_EQ(LevelsStarted(game), 0);

    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    EXPECT_GE(game.engine.clock.time, 0.5);
    EXPECT_LT(game.engine.clock.time, 0.55);
    game.Tap();
    EXPECT_EQ(game.gameplay().state(), SceneState::InGame);
    EXPECT_EQ(LevelsStarted(game), 1);
    game.Seconds(2.0);
    EXPECT_EQ(game.ui().guiActiveState, UIState::MainMenu) << "a running match leaves the UI state alone";
}

TEST(UIStateMachine, TouchesJustAfterAResultScreenDoNotStartTheNextMatch) {
    GameScene game;
    game.StartMatch();
    game.gameplay().Die();
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::FailLevel; }));
    ChildOf(Named(game, "LevelFailedSection"), "ButtonNormal").Get<Button>()->Click();
    // The menu comes back 0.25 s after the click and settles 0.25 s later; each tap takes two frames.
    game.Seconds(0.2);
    game.Tap();
    game.Seconds(0.2);
    game.Tap();
    EXPECT_EQ(game.ui().guiActiveState, UIState::FailLevel) << "the menu has not settled yet";
    // The one start is StartMatch's own; a tap let through would make it two.
    EXPECT_EQ(LevelsStarted(game), 1);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    game.Tap();
    EXPECT_EQ(LevelsStarted(game), 2);
}

TEST(UIStateMachine, RequestsWhileASectionAppearsAreDropped) {
    GameScene game;
    SceneObject& dim = Named(game, "DIMBg");
    // The levels strip is fading in: the machine is in its transition.
    game.Seconds(0.35);
    ASSERT_TRUE(game.ui().inTransition());
    game.ui().SetUIState(UIState::FailLevel);
    // A full second outlasts the transition, so a request that was kept for later instead of
    // dropped would show by now.
    game.Seconds(1.0);
    EXPECT_FALSE(dim.activeSelf()) << "the dropped request dims nothing";
    EXPECT_FALSE(Named(game, "LevelFailedSection").activeSelf());
    EXPECT_EQ(game.ui().guiActiveState, UIState::MainMenu);

    // Once settled, the same request goes through, and a second one while its screen appears is dropped.
    game.ui().SetUIState(UIState::FailLevel);
    EXPECT_TRUE(dim.activeSelf());
    game.Seconds(0.3);
    ASSERT_TRUE(game.ui().inTransition());
    game.ui().SetUIState(UIState::SuccessLevel, true, 7.0f, 1.0f);
    game.Seconds(1.0);
    EXPECT_EQ(game.ui().guiActiveState, UIState::FailLevel);
    EXPECT_FALSE(Named(game, "LevelSuccessSection").activeSelf());
}

TEST(UIStateMachine, PreloadAndUnknownStatesAreRefusedNamingTheArgument) {
    GameScene game;
    game.StartMatch();
    // The value -1 catches a range check that tests the upper bound alone. An exception of another
    // type is not caught here and fails the test.
    for (UIState wrong : {UIState::Preload, static_cast<UIState>(7), static_cast<UIState>(-1)}) {
        try {
            game.ui().SetUIState(wrong);
            ADD_FAILURE() << "state " << static_cast<int>(wrong) << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("uiState"), std::string::npos) << e.what();
        }
    }
    game.Seconds(1.0);
    EXPECT_EQ(game.ui().guiActiveState, UIState::MainMenu);
    EXPECT_EQ(game.gameplay().state(), SceneState::InGame);
}

TEST(PlayersLeft, ShowsTheCountAndFadesOutKeepingTheLastOne) {
    GameScene game;
    game.StartMatch();
    Text& label = TextOf(Named(game, "PlayersLeft"));
    game.Seconds(1.5);
    EXPECT_EQ(label.text, "3 Players Left") << "two bots and the player";
    EXPECT_FLOAT_EQ(label.alpha(), 1.0f) << "faded in after the match started";

    // A negative count asks for the fade and is not written to the label. After 0.25 s the fade is
    // halfway; after 0.55 s in all it is over.
    game.ui().SetPlayersLeft(-1);
    game.Seconds(0.25);
    EXPECT_GT(label.alpha(), 0.0f);
    EXPECT_LT(label.alpha(), 1.0f) << "fading over 0.5 s";
    game.Seconds(0.3);
    EXPECT_FLOAT_EQ(label.alpha(), 0.0f);
    EXPECT_EQ(label.text, "3 Players Left") << "the text stays as it was";

    // No frame runs between these calls and the checks, so the text has to change within
    // SetPlayersLeft itself.
    game.ui().SetPlayersLeft(0);
    EXPECT_EQ(label.text, "0 Players Left");
    EXPECT_FLOAT_EQ(label.alpha(), 0.0f) << "a count alone does not bring the label back";
    game.ui().SetPlayersLeft(12);
    EXPECT_EQ(label.text, "12 Players Left");
    game.ui().SetPlayersLeft(1);
    EXPECT_EQ(label.text, "1 Player Left") << "one is singular";
}
