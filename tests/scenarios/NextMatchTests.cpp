#include <gtest/gtest.h>

#include <string>

#include "../support/GameScene.h"
#include "platform/ui/UiRect.h"

namespace {
int Count(const GameScene& game, const std::string& event, const std::string& key, const std::string& value,
          double from) {
    int n = 0;
    for (const auto& e : game.Named(event)) {
        if (e.time >= from && e.Field(key) == value)
            ++n;
    }
    return n;
}

void TapResultButton(GameScene& game) {
    SceneObject* screen = game.engine.scene.FindNamed("LevelFailedSection");
    ASSERT_NE(screen, nullptr);
    game.Tap(screen->transform.Child("ButtonRewarded")->object().Get<UiRect>()->screenRect().center());
}

// The bomb outlives a match decided by a fall: it goes off on the fail screen, blowing up the player
// again, and the next match starts right away. What that late blast scheduled (the player's elimination
// 1.5 s on, a new hand-out 2 s on) belongs to the match that is over and must not touch the new one.
TEST(NextMatch, ABlastOnTheResultScreenDoesNotReachIntoTheNextMatch) {
    GameScene game;
    game.StartHeldMatch();
    ASSERT_TRUE(game.GiveBombTo(game.Player()));
    GameScene::Place(game.Player(), {30.0f, 0.5f, 0.0f});
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::FailLevel; }, 6.0));
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().buttonsArmed(); }, 3.0));
    ASSERT_TRUE(game.gameplay().bomb) << "still carried by the falling player";

    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    game.Frames(1);
    ASSERT_EQ(game.Named("explode").size(), 1u);
    double blast = game.TimeOf("explode");
    TapResultButton(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }, 3.0));
    double started = game.engine.clock.time;
    game.Tap();
    ASSERT_EQ(game.gameplay().state(), SceneState::InGame);
    ASSERT_LT(started - blast, 1.5) << "the new match must start before the late elimination is due";

    game.RunTo(blast + 4.0);
    EXPECT_EQ(game.gameplay().state(), SceneState::InGame);
    EXPECT_EQ(game.Named("die").size(), 1u) << "only the fall";
    EXPECT_EQ(Count(game, "pop_text", "text", "3", started), 1) << "one hand-out in the new match";
}
}  // namespace
