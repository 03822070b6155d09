/*
 * Checks the screens that follow a match in two ways. The SuccessScreen cases skip the match and
 * hand coins and a multiplier straight to SetUIState, then read the texts, the flying coin and the
 * heads-up counter as the animations run and end. The ResultButtons cases end a started match by
 * win or by death and click before the screen has settled, several times at once, and again a
 * second later. Both wait with RunUntil for a state before acting on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "UiSceneHelpers.h"
#include "platform/analytics/MemoryAnalytics.h"

using namespace ui_scene;

namespace {
struct RewardCase {
    float coins;       // C, collected in the match
    float multiplier;  // M
    const char* multiplierText;
    const char* earned;  // where the count-up ends
    const char* rewardedMultiplier;
    const char* rewardedAmount;
    const char* normalMultiplier;
    const char* normalAmount;
    int counterGain;  // what the heads-up counter gains
};

void PrintTo(const RewardCase& c, std::ostream* out) {
    *out << "C = " << c.coins << ", M = " << c.multiplier;
}

class SuccessScreen : public ::testing::TestWithParam<RewardCase> {};

int FlyingIcons(GameScene& game) {
    const auto& children = Named(game, "CollectibleSection").transform.children();
    return static_cast<int>(std::count_if(children.begin(), children.end(),
                                          [](Transform* t) { return t->object().name == "FlyingCoin"; }));
}

std::string Label(SceneObject& screen, const char* button, const char* label) {
    return TextOf(ChildOf(ChildOf(screen, button), label)).text;
}

// The cast is unchecked and holds only while the scene's engine has a MemoryAnalytics.
int FinishedLevels(const GameScene& game) {
    int finished = 0;
    for (const AnalyticsEvent& e : static_cast<const MemoryAnalytics&>(*game.engine.analytics).events())
        finished += e.kind == AnalyticsEvent::Kind::LevelFinished ? 1 : 0;
    return finished;
}
}  // namespace

TEST_P(SuccessScreen, WritesTheRewardOnTheScreenAndItsButtons) {
    const RewardCase& want = GetParam();
    GameScene game;
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    Text& counter = TextOf(ChildOf(Named(game, "CollectibleSection"), "CollectibleText"));
    // Starting from 0 makes the counter's final text equal to the gain itself.
    ASSERT_EQ(counter.text, "0");
    SceneObject& screen = Named(game, "LevelSuccessSection");

    game.ui().SetUIState(UIState::SuccessLevel, true, want.coins, want.multiplier);
    // the dim panel takes 0.25 s, then the screen's coin icon fades in over 0.25 s and launches the coins
    ASSERT_TRUE(
        game.RunUntil([&] { return ImageOf(ChildOf(screen, "CollectibleIcon")).alpha() >= 1.0f; }, 2.0));
    game.Frames(2);
    // One icon flies however large the gain, 1234 included, and none for a gain of 0.
    EXPECT_EQ(FlyingIcons(game), want.counterGain > 0 ? 1 : 0);

    game.Seconds(3.0);
    std::string title = TextOf(ChildOf(screen, "TitleText")).text;
    EXPECT_TRUE(title == "Great!" || title == "Awesome!" || title == "Perfect!" || title == "Success!")
        << title;
    EXPECT_EQ(TextOf(ChildOf(screen, "MultiplierAmountText")).text, want.multiplierText);
    EXPECT_EQ(TextOf(ChildOf(screen, "EarnedAmountText")).text, want.earned);
    EXPECT_EQ(Label(screen, "ButtonRewarded", "RewardedMultiplierAmountText"), want.rewardedMultiplier);
    EXPECT_EQ(Label(screen, "ButtonRewarded", "EarnedAmountTextButtonRewarded"), want.rewardedAmount);
    EXPECT_EQ(Label(screen, "ButtonNormal", "NormalMultiplierAmountText"), want.normalMultiplier);
    EXPECT_EQ(Label(screen, "ButtonNormal", "EarnedAmountTextButtonNormal"), want.normalAmount);
    EXPECT_EQ(counter.text, std::to_string(want.counterGain)) << "the heads-up counter, plain digits";
    EXPECT_EQ(FlyingIcons(game), 0) << "the flying coin has landed";
    EXPECT_EQ(game.ui().guiActiveState, UIState::SuccessLevel);
    EXPECT_NEAR(ChildOf(screen, "ButtonNormal").transform.localScale().x, 0.65f, 1e-4f)
        << "grown in after 1.5 s";
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, SuccessScreen,
    ::testing::Values(RewardCase{7.0f, 1.0f, "1x", "7", "4x", "28", "1x", "7", 7},
                      RewardCase{7.0f, 1.5f, "1.5x", "10", "6x", "42", "1.5x", "10.5", 10},
                      RewardCase{1234.0f, 1.0f, "1x", "1,234", "4x", "4936", "1x", "1234", 1234},
                      RewardCase{0.0f, 1.0f, "1x", "0", "4x", "0", "1x", "0", 0}),
    [](const ::testing::TestParamInfo<RewardCase>& info) {
        // Test names take no dot, so M is written in tenths: 7 and 1.5 give C7_M15tenths, which
        // stays apart from C7_M10tenths.
        return "C" + std::to_string(static_cast<int>(info.param.coins)) + "_M" +
               std::to_string(static_cast<int>(info.param.multiplier * 10.0f)) + "tenths";
    });

// A match ended in the win or the dead stage, its result screen up.
class ResultButtons : public ::testing::TestWithParam<bool> {
protected:
    bool won() const { return GetParam(); }
    SceneObject& Screen() { return Named(game, won() ? "LevelSuccessSection" : "LevelFailedSection"); }
    // Calls the button directly, with no pointer input, so turning down an untimely click is left
    // to the game.
    void Click(const char* button) { ChildOf(Screen(), button).Get<Button>()->Click(); }
    void EndTheMatch() {
        game.StartMatch();
        if (won())
            game.gameplay().RunWinStage();
        else
            game.gameplay().Die();
    }

    GameScene game;
};

TEST_P(ResultButtons, OnlyTheFirstClickOnASettledScreenCounts) {
    EndTheMatch();
    UIState settled = won() ? UIState::SuccessLevel : UIState::FailLevel;
    // The screen object is already active while the UI state has yet to change; the early click
    // has to fall in that gap.
    ASSERT_TRUE(game.RunUntil([&] { return Screen().activeSelf(); }));
    Click("ButtonRewarded");
    game.Frames(1);
    EXPECT_EQ(SfxCount(game, "Button"), 0) << "a click before the screen has settled is ignored";

    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == settled; }));
    EXPECT_TRUE(game.ui().buttonsArmed());
    // No frame passes between these three clicks, so the buttons must disarm within the first
    // click itself, not on the next update.
    Click("ButtonRewarded");
    Click("ButtonRewarded");
    Click("ButtonNormal");
    game.Seconds(1.0);
    Click("ButtonNormal");
    EXPECT_EQ(SfxCount(game, "Button"), 1);
    EXPECT_EQ(FinishedLevels(game), 1) << "the level is booked once";
    // A win moves the stored level from 1 to 2; a loss leaves it at 1, though it is booked as
    // finished too.
    EXPECT_EQ(game.preferences().GetLevel(), won() ? 2 : 1);
    EXPECT_FALSE(game.ui().buttonsArmed());
    EXPECT_FALSE(Screen().activeSelf()) << "the screen has gone";
    EXPECT_FALSE(Named(game, "DIMBg").activeSelf());
    EXPECT_EQ(game.ui().guiActiveState, UIState::MainMenu);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultButtons, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Success" : "Fail";
                         });
