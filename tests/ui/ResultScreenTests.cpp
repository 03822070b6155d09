/*
 * Follows a finished match from its result screen back to the menu, checking that the numbers
 * shown, the coins stored and the level booked agree. Each test builds its own GameScene, ends the
 * match or raises the screen directly, and then runs frames until the interface reaches a given
 * state. Waiting matters before a press, because clicks count only once the buttons are armed. The
 * parameter tables hold the expected amounts, and the tests compare them with labels, the match
 * trace and the stored preferences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "../support/GamePlayManagerProbe.h"
#include "UiSceneHelpers.h"
#include "platform/analytics/MemoryAnalytics.h"

using namespace ui_scene;

namespace {
// One success screen and the texts it must end on. With C = 7 and M = 1.5 the plain amount is
// 10.5, cut to 10, while the rewarded one is 7 * 6 = 42: the factor 4 is applied before the
// fraction is dropped, or it would be 40.
struct RewardCase {
    float coins;       // C, collected in the match
    float multiplier;  // M
    const char* multiplierText;
    // Written with a thousands separator, "1,234", unlike the amounts on the buttons, which are
    // plain digits such as "4936".
    const char* earned;  // where the count-up ends
    const char* rewardedMultiplier;
    const char* rewardedAmount;
    const char* normalMultiplier;
    const char* normalAmount;
    // Also decides whether a coin is expected to fly to the counter: with a gain of 0 there must
    // be none.
    int counterGain;  // what the heads-up counter gains
};

void PrintTo(const RewardCase& c, std::ostream* out) {
    *out << "C = " << c.coins << ", M = " << c.multiplier;
}

class SuccessScreen : public ::testing::TestWithParam<RewardCase> {};

// Looks at the direct children of the counter's section only, so a flying coin parented elsewhere
// or deeper would not be counted.
int FlyingIcons(GameScene& game) {
    const auto& children = Named(game, "CollectibleSection").transform.children();
    return static_cast<int>(std::count_if(children.begin(), children.end(),
                                          [](Transform* t) { return t->object().name == "FlyingCoin"; }));
}

std::string Label(SceneObject& screen, const char* button, const char* label) {
    return TextOf(ChildOf(ChildOf(screen, button), label)).text;
}

// The cast is unchecked, so the scene's analytics must really be a MemoryAnalytics.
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
    // Starting from 0 lets the final counter text be compared with the gain alone.
    ASSERT_EQ(counter.text, "0");
    SceneObject& screen = Named(game, "LevelSuccessSection");

    // The screen is raised without playing a match, so the coins and the multiplier are exactly
    // those of the case.
    game.ui().SetUIState(UIState::SuccessLevel, true, want.coins, want.multiplier);
    // the dim panel takes 0.25 s, then the screen's coin icon fades in over 0.25 s and launches the coins
    ASSERT_TRUE(
        game.RunUntil([&] { return ImageOf(ChildOf(screen, "CollectibleIcon")).alpha() >= 1.0f; }, 2.0));
    // The icon has only just become opaque; two more frames let the launch happen before the coins
    // are counted.
    game.Frames(2);
    EXPECT_EQ(FlyingIcons(game), want.counterGain > 0 ? 1 : 0);

    // Long enough for the count-up to end, the coin to land and the plain button, which comes
    // after 1.5 s, to finish growing.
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

INSTANTIATE_TEST_SUITE_P(Rewards, SuccessScreen,
                         ::testing::Values(RewardCase{7.0f, 1.0f, "1x", "7", "4x", "28", "1x", "7", 7},
                                           RewardCase{7.0f, 1.5f, "1.5x", "10", "6x", "42", "1.5x", "10", 10},
                                           RewardCase{1234.0f, 1.0f, "1x", "1,234", "4x", "4936", "1x",
                                                      "1234", 1234},
                                           RewardCase{0.0f, 1.0f, "1x", "0", "4x", "0", "1x", "0", 0}),
                         [](const ::testing::TestParamInfo<RewardCase>& info) {
                             // gtest allows only letters, digits and underscores here, so the
                             // multiplier is written in tenths: 1.5 becomes "C7_M15tenths".
                             return "C" + std::to_string(static_cast<int>(info.param.coins)) + "_M" +
                                    std::to_string(static_cast<int>(info.param.multiplier * 10.0f)) +
                                    "tenths";
                         });

// A match ended in the win or the dead stage, its result screen up.
class ResultButtons : public ::testing::TestWithParam<bool> {
protected:
    bool won() const { return GetParam(); }
    SceneObject& Screen() { return Named(game, won() ? "LevelSuccessSection" : "LevelFailedSection"); }
    // Presses the button component directly, with no touch position involved, so a click can also
    // be sent while the screen is still coming in.
    void Click(const char* button) { ChildOf(Screen(), button).Get<Button>()->Click(); }
    // Only sets the ending off. The result screen appears over the following frames, so callers
    // have to run the game until it is there.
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
    // The screen object becomes active before the interface state changes to the result state. The
    // first click falls into that gap.
    ASSERT_TRUE(game.RunUntil([&] { return Screen().activeSelf(); }));
    Click("ButtonRewarded");
    game.Frames(1);
    EXPECT_EQ(SfxCount(game, "Button"), 0) << "a click before the screen has settled is ignored";

    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == settled; }));
    EXPECT_TRUE(game.ui().buttonsArmed());
    // Three presses in the same frame and one a second later, on both buttons: a repeated press, a
    // change of mind and a late press must all be dropped after the first.
    Click("ButtonRewarded");
    Click("ButtonRewarded");
    Click("ButtonNormal");
    game.Seconds(1.0);
    Click("ButtonNormal");
    EXPECT_EQ(SfxCount(game, "Button"), 1);
    EXPECT_EQ(FinishedLevels(game), 1) << "the level is booked once";
    // Winning level 1 moves the stored level to 2; losing leaves it at 1.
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

namespace {
// One press of one result button, with the coins it has to credit. The table's expectations serve
// for the trace, and through it for the button labels, as well as for the stored total.
struct OfferCase {
    bool won;
    int coins;         // C, picked up in the match
    float multiplier;  // M
    bool rewarded;     // the button pressed
    int credited;      // what that button offers and credits
};

void PrintTo(const OfferCase& c, std::ostream* out) {
    *out << (c.won ? "success" : "fail") << ", C = " << c.coins << ", M = " << c.multiplier << ", "
         << (c.rewarded ? "ButtonRewarded" : "ButtonNormal");
}

// The coins the trace's last result offer gives for a button; -1 when it names no such button.
int Offered(const GameScene& game, const std::string& screen, const std::string& button) {
    // Only the latest offer is looked at, and it must belong to the wanted screen. That screen is
    // named by its state, as ToString gives it, not by its scene object.
    std::vector<GameScene::Event> offers = game.Named("result_offer");
    if (offers.empty() || offers.back().Field("screen") != screen)
        return -1;
    for (const MatchTrace::Record& record : offers.back().records) {
        // The name and the coins of a record may come in either order, so both are collected
        // before the name is compared. A record without coins yields -1 as well.
        std::string name;
        int coins = -1;
        for (const auto& [key, value] : record) {
            if (key == "button")
                name = std::get<std::string>(value);
            if (key == "coins")
                coins = std::get<int>(value);
        }
        if (name == button)
            return coins;
    }
    return -1;
}

class ResultOffer : public ::testing::TestWithParam<OfferCase> {};
}  // namespace

TEST_P(ResultOffer, WhatAButtonOffersIsWhatPressingItStores) {
    const OfferCase& c = GetParam();
    GameScene game;
    // A total that is not zero tells a credit added to the stored coins from one that replaces
    // them.
    game.preferences().UpdateCoins(5);
    game.StartMatch();
    for (int i = 0; i < c.coins; ++i)
        game.gameplay().GainCoin(glm::vec3(0.0f));
    // Set before the match ends, so that the ending works with the multiplier of the case.
    GamePlayManagerProbe::bonusMultiplier(game.gameplay()) = c.multiplier;
    if (c.won && c.multiplier == 1.0f)
        game.gameplay().RunWinStage();
    else if (c.won)  // the win stage always hands on 1; a bonus reaches the screen only when asked for
        game.ui().SetUIState(UIState::SuccessLevel, true, static_cast<float>(c.coins), c.multiplier);
    else
        game.gameplay().Die();
    UIState settled = c.won ? UIState::SuccessLevel : UIState::FailLevel;
    // Waits for the buttons, not for the state: the offer is recorded when they are armed, and
    // earlier clicks are ignored.
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().buttonsArmed(); }));
    ASSERT_EQ(game.ui().guiActiveState, settled);

    const std::string screenName = c.won ? "LevelSuccessSection" : "LevelFailedSection";
    const std::string button = c.rewarded ? "ButtonRewarded" : "ButtonNormal";
    const std::string state(ToString(settled));
    EXPECT_EQ(game.Named("result_offer").size(), 1u) << "one offer per screen, when its buttons are armed";
    EXPECT_EQ(Offered(game, state, button), c.credited);
    if (c.won) {
        SceneObject& screen = Named(game, screenName);
        EXPECT_EQ(Label(screen, "ButtonRewarded", "EarnedAmountTextButtonRewarded"),
                  std::to_string(Offered(game, state, "ButtonRewarded")))
            << "the rewarded button says what it offers";
        EXPECT_EQ(Label(screen, "ButtonNormal", "EarnedAmountTextButtonNormal"),
                  std::to_string(Offered(game, state, "ButtonNormal")))
            << "the normal button says what it offers";
    }

    ChildOf(Named(game, screenName), button).Get<Button>()->Click();
    // The coins are stored by the press itself. The same check after reaching the menu shows that
    // the way there does not credit them a second time.
    EXPECT_EQ(game.preferences().coins(), 5 + c.credited);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    EXPECT_EQ(game.preferences().coins(), 5 + c.credited);
}

// Won: 2 coins give 2 * 4 = 8 or plain 2, and 7 at 1.5 give 42 or 10. Lost: the plain button cuts
// 3 * 1.5 = 4.5 to 4, while the rewarded one gives 3 at a multiplier of 1 and of 0.5 alike, with
// no factor 4.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ResultOffer,
    ::testing::Values(OfferCase{true, 2, 1.0f, true, 8}, OfferCase{true, 2, 1.0f, false, 2},
                      OfferCase{true, 0, 1.0f, true, 0}, OfferCase{true, 7, 1.5f, true, 42},
                      OfferCase{true, 7, 1.5f, false, 10}, OfferCase{false, 3, 1.0f, true, 3},
                      OfferCase{false, 3, 1.0f, false, 3}, OfferCase{false, 3, 1.5f, false, 4},
                      OfferCase{false, 3, 0.5f, true, 3}));

namespace {
// The pair is whether the match was won and whether the rewarded button is pressed.
class CounterToMenu : public ::testing::TestWithParam<std::tuple<bool, bool>> {};
}  // namespace

// The heads-up counter from the end of the match to the settled menu: it never goes down, and the last
// number shown while the result screen is up is the first the menu shows, the stored total.
TEST_P(CounterToMenu, TheCounterClimbsToTheNumberTheMenuStartsWith) {
    auto [won, rewarded] = GetParam();
    GameScene game;
    game.preferences().UpdateCoins(3);
    game.StartMatch();
    game.gameplay().GainCoin(glm::vec3(0.0f));
    game.gameplay().GainCoin(glm::vec3(0.0f));
    if (won)
        game.gameplay().RunWinStage();
    else
        game.gameplay().Die();
    SceneObject& screen = Named(game, won ? "LevelSuccessSection" : "LevelFailedSection");
    Text& counter = TextOf(ChildOf(Named(game, "CollectibleSection"), "CollectibleText"));
    // Holds each value once per change, so a counter that dips, say 3, 5, 4, leaves an unsorted
    // list. Sampling starts after the match's end is set off; earlier values are not in it.
    std::vector<int> shown;
    int lastOnTheScreen = -1;
    auto note = [&] {
        // Relies on the counter showing plain digits: std::stoi stops at a comma and would read
        // "1,234" as 1.
        int n = std::stoi(counter.text);
        if (shown.empty() || shown.back() != n)
            shown.push_back(n);
        // Overwritten as long as the screen is active, so it ends as the last number seen before
        // the screen went away.
        if (screen.activeSelf())
            lastOnTheScreen = n;
    };
    ASSERT_TRUE(game.RunUntil([&] {
        note();
        return game.ui().buttonsArmed();
    }));
    // The condition is always false, so this runs its full 1.5 s just to sample the counter; the
    // result is ignored because running out of time is expected.
    game.RunUntil(
        [&] {
            note();
            return false;
        },
        1.5);  // the screen's own count-up runs out
    int beforeThePress = std::stoi(counter.text);
    ChildOf(screen, rewarded ? "ButtonRewarded" : "ButtonNormal").Get<Button>()->Click();
    ASSERT_TRUE(game.RunUntil([&] {
        note();
        return game.ui().guiActiveState == UIState::MainMenu;
    }));
    int firstOnTheMenu = std::stoi(counter.text);
    game.RunUntil(
        [&] {
            note();
            return false;
        },
        2.0);

    // Sorted here means never falling; equal neighbours cannot occur, since repeats are not
    // recorded.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << ::testing::PrintToString(shown);
    EXPECT_EQ(lastOnTheScreen, firstOnTheMenu);
    EXPECT_EQ(firstOnTheMenu, game.preferences().coins());
    EXPECT_EQ(shown.back(), firstOnTheMenu) << "the menu keeps it";
    // Before a press the success screen's counter already shows what the plain button leaves, the fail
    // screen's the match's own count; a press counts on to the stored total while the screen fades.
    EXPECT_EQ(beforeThePress, won ? 3 + 2 : 2);
    // Only the rewarded button after a win multiplies: 3 + 8 = 11. The other three cases end at 5,
    // so after a loss the counter climbs from 2 to 5.
    EXPECT_EQ(firstOnTheMenu, won && rewarded ? 3 + 2 * 4 : 3 + 2);
}

// Combining the two flags gives four runs, from FailNormal to SuccessRewarded.
INSTANTIATE_TEST_SUITE_P(Screens, CounterToMenu, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "Success" : "Fail") +
                                    (std::get<1>(info.param) ? "Rewarded" : "Normal");
                         });
