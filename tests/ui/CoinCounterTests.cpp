#include <gtest/gtest.h>

#include <string>

#include "UiSceneHelpers.h"

using namespace ui_scene;

namespace {
// The heads-up coin counter's number, as the player reads it.
std::string Shown(GameScene& game) {
    return TextOf(ChildOf(Named(game, "CollectibleSection"), "CollectibleText")).text;
}

// The settled main menu, its counter showing the stored 0; nothing else adds coins there.
void SettleMenuWithCounterAtZero(GameScene& game) {
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    ASSERT_EQ(Shown(game), "0");
}
}  // namespace

TEST(CoinCounter, PickUpsQuickerThanTheCountUpAllShow) {
    GameScene game;
    SettleMenuWithCounterAtZero(game);
    for (int pickUp = 0; pickUp < 3; ++pickUp) {
        game.ui().AddCollectibleToUI(1, -200.0f, 1.5f, false, true, glm::vec3(0.0f));
        game.Seconds(0.3);
    }
    game.Seconds(2.0);
    EXPECT_EQ(Shown(game), "3");
}

TEST(CoinCounter, AResetDuringACountUpHasTheLastWord) {
    GameScene game;
    SettleMenuWithCounterAtZero(game);
    game.ui().AddCollectibleToUI(5, -200.0f, 1.0f, false, true, glm::vec3(0.0f));
    game.Seconds(1.0);  // the count-up waits 0.75 s, then runs for 0.75 s
    ASSERT_NE(Shown(game), "0") << "the count-up is under way";
    ASSERT_NE(Shown(game), "5") << "the count-up is under way";
    game.ui().ResetCoinNumerator(2);
    EXPECT_EQ(Shown(game), "2");
    game.Seconds(2.0);
    EXPECT_EQ(Shown(game), "2");
}

TEST(CoinCounter, AQuickTapOnTheSuccessScreenLeavesTheMenuShowingTheStoredTotal) {
    GameScene game;
    game.preferences().UpdateCoins(3);
    game.StartMatch();
    game.gameplay().GainCoin(game.Player().transform.position());
    game.gameplay().GainCoin(game.Player().transform.position());
    game.gameplay().RunWinStage();
    SceneObject& screen = Named(game, "LevelSuccessSection");
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::SuccessLevel; }));
    ChildOf(screen, "ButtonRewarded").Get<Button>()->Click();
    // the screen's own coin reward would still be counting up for another second
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    // From the menu on, the counter reads the stored total in every frame: a count-up left running from
    // the screen would go on writing lower numbers into it, and only end on the same total.
    std::string readings;
    for (int frame = 0; frame < 180; ++frame) {
        game.Frames(1);
        if (Shown(game) != "11")
            readings += " " + Shown(game);
    }
    EXPECT_EQ(game.preferences().GetCoins(), 3 + 2 * 4) << "the rewarded button credits four times";
    EXPECT_EQ(readings, "") << "the counter read other numbers after the menu showed";
    EXPECT_EQ(Shown(game), "11");
}
