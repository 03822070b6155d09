#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/GameScene.h"

namespace {
// The heading a drag in screen direction `d` gives the player, in degrees.
float DragHeading(glm::vec2 d) {
    return std::fmod(360.0f + std::atan2(d.x, d.y) * 57.29578f, 360.0f);
}

float AngleBetween(float a, float b) {
    return std::abs(std::remainder(a - b, 360.0f));
}

struct KeyCase {
    const char* name;
    std::vector<InputEvent> press;
    std::vector<InputEvent> release;
    glm::vec2 direction;
};

class KeySteer : public ::testing::TestWithParam<KeyCase> {};

// Arrow keys, W A S D, the d-pad and the stick start the match from the settled menu as a touch does, and
// steer the player as a drag in their direction would: the player faces that heading and runs while they
// are held, and stands still once they are let go.
TEST_P(KeySteer, KeysStartTheMatchAndSteerAsADragInTheirDirection) {
    const KeyCase& c = GetParam();
    GameScene game;
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    for (const InputEvent& e : c.press)
        game.engine.input.Push(e);
    game.Frames(2);
    EXPECT_EQ(game.gameplay().state(), SceneState::InGame) << "the key started the match";
    ASSERT_TRUE(game.RunUntilReleased());
    game.Frames(30);
    SceneObject& player = game.Player();
    CharMovement& movement = *player.Get<CharMovement>();
    EXPECT_LT(AngleBetween(movement.rotation, DragHeading(c.direction)), 0.05f) << movement.rotation;
    glm::vec3 before = player.transform.position();
    game.Frames(30);
    glm::vec3 run = player.transform.position() - before;
    EXPECT_GT(glm::length(glm::vec2(run.x, run.z)), 1.0f) << "the player runs while the key is held";

    for (const InputEvent& e : c.release)
        game.engine.input.Push(e);
    game.Frames(2);
    before = player.transform.position();
    game.Frames(30);
    glm::vec3 after = player.transform.position();
    EXPECT_LT(glm::length(glm::vec2(after.x - before.x, after.z - before.z)), 0.05f)
        << "the player stands still once the key is let go";
}

const float d = std::sqrt(0.5f);
INSTANTIATE_TEST_SUITE_P(
    Keys, KeySteer,
    ::testing::Values(
        KeyCase{"Up", {InputEvent::KeyDown(Key::Up)}, {InputEvent::KeyUp(Key::Up)}, {0, 1}},
        KeyCase{"D", {InputEvent::KeyDown(Key::D)}, {InputEvent::KeyUp(Key::D)}, {1, 0}},
        KeyCase{"LeftAndDown",
                {InputEvent::KeyDown(Key::Left), InputEvent::KeyDown(Key::Down)},
                {InputEvent::KeyUp(Key::Left), InputEvent::KeyUp(Key::Down)},
                {-d, -d}},
        KeyCase{"PadRight", {InputEvent::KeyDown(Key::PadRight)}, {InputEvent::KeyUp(Key::PadRight)}, {1, 0}},
        KeyCase{"Stick", {InputEvent::Stick({-0.8f, 0.8f})}, {InputEvent::Stick({0.0f, 0.0f})}, {-d, d}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConfirmCase {
    const char* name;
    InputEvent press;
    bool answers;
};

class ResultKeys : public ::testing::TestWithParam<ConfirmCase> {};

// On a settled result screen the keys and the gamepad press its first button, as a tap on it would: the
// screen closes and the menu comes back. Keys that do not answer a button leave the screen up.
TEST_P(ResultKeys, TheKeysPressTheFirstButtonOfASettledResultScreen) {
    const ConfirmCase& c = GetParam();
    GameScene game;
    game.StartMatch();
    ASSERT_TRUE(game.RunUntilReleased());
    game.gameplay().Die();
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::FailLevel; }, 10.0));
    std::size_t sounds = game.Named("sfx").size();
    game.engine.input.Push(c.press);
    game.Frames(2);
    bool pressed = false;
    for (std::size_t i = sounds; i < game.Named("sfx").size(); ++i)
        pressed |= game.Named("sfx")[i].Field("name") == "Button";
    EXPECT_EQ(pressed, c.answers);
    game.Seconds(2.0);
    EXPECT_EQ(game.ui().guiActiveState, c.answers ? UIState::MainMenu : UIState::FailLevel);
    EXPECT_EQ(game.gameplay().state(), c.answers ? SceneState::MainMenu : SceneState::DeadStage);
}

INSTANTIATE_TEST_SUITE_P(Keys, ResultKeys,
                         ::testing::Values(ConfirmCase{"Enter", InputEvent::KeyDown(Key::Enter), true},
                                           ConfirmCase{"Space", InputEvent::KeyDown(Key::Space), true},
                                           ConfirmCase{"PadA", InputEvent::KeyDown(Key::PadA), true},
                                           ConfirmCase{"Up", InputEvent::KeyDown(Key::Up), true},
                                           ConfirmCase{"Stick", InputEvent::Stick({0.0f, -1.0f}), true},
                                           ConfirmCase{"G", InputEvent::KeyDown(Key::G), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The gamepad's A starts the match from the settled menu, as a touch does; before the menu has settled
// it does nothing, as a touch does nothing then.
TEST(ResultKeys, TheGamepadsAStartsTheMatchFromTheSettledMenuOnly) {
    GameScene game;
    game.Frames(1);
    game.engine.input.Push(InputEvent::KeyDown(Key::PadA));
    game.Frames(2);
    EXPECT_EQ(game.gameplay().state(), SceneState::MainMenu);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    game.engine.input.Push(InputEvent::KeyDown(Key::PadA));
    game.Frames(2);
    EXPECT_EQ(game.gameplay().state(), SceneState::InGame);
}
}  // namespace
