#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace {
const glm::vec2 screen{480.0f, 853.0f};
const glm::vec2 centre = screen * 0.5f;

// Presses `keys` (and moves the stick to `stick`) and samples two frames: the drag's press, then its pull.
Input Steered(const std::vector<Key>& keys, glm::vec2 stick = glm::vec2(0.0f)) {
    Input input;
    input.SetScreenSize(screen);
    for (Key key : keys)
        input.Push(InputEvent::KeyDown(key));
    if (stick != glm::vec2(0.0f))
        input.Push(InputEvent::Stick(stick));
    input.Sample(0.0);
    return input;
}

struct SteerCase {
    const char* name;
    std::vector<Key> keys;
    glm::vec2 stick;
    glm::vec2 direction;  // zero: no drag at all
};

class Steering : public ::testing::TestWithParam<SteerCase> {};

// The held keys (else the stick) press the pointer at the centre and then hold it off the centre in the
// steered direction, within half the floating joystick's dead radius (15 % of the width) so that its
// centre stays; letting go of everything releases it.
TEST_P(Steering, HeldKeysOrTheStickDragThePointerInTheirDirection) {
    const SteerCase& c = GetParam();
    Input input = Steered(c.keys, c.stick);
    bool drags = c.direction != glm::vec2(0.0f);
    EXPECT_EQ(input.pointer().wentDown, drags);
    EXPECT_EQ(input.pointer().held, drags);
    if (!drags)
        return;
    EXPECT_EQ(input.pointer().position, centre) << "the press comes alone, at the centre";
    input.Sample(0.1);
    glm::vec2 offset = input.pointer().position - centre;
    EXPECT_FALSE(input.pointer().wentDown);
    EXPECT_NEAR(glm::length(offset), 0.1f * screen.x, 0.05f);
    EXPECT_LT(glm::length(offset), 0.5f * 0.3f * screen.x);
    EXPECT_NEAR(std::atan2(offset.x, offset.y), std::atan2(c.direction.x, c.direction.y), 1e-3f);
    EXPECT_NE(offset.x, 0.0f) << "a drag exactly along an axis does not turn the joystick";
    EXPECT_NE(offset.y, 0.0f) << "a drag exactly along an axis does not turn the joystick";

    for (Key key : c.keys)
        input.Push(InputEvent::KeyUp(key));
    input.Push(InputEvent::Stick(glm::vec2(0.0f)));
    input.Sample(0.2);
    EXPECT_TRUE(input.pointer().wentUp);
    EXPECT_FALSE(input.pointer().held);
}

const float d = std::sqrt(0.5f);
INSTANTIATE_TEST_SUITE_P(
    Ways, Steering,
    ::testing::Values(SteerCase{"Up", {Key::Up}, {}, {0, 1}}, SteerCase{"W", {Key::W}, {}, {0, 1}},
                      SteerCase{"Right", {Key::Right}, {}, {1, 0}}, SteerCase{"S", {Key::S}, {}, {0, -1}},
                      SteerCase{"PadLeft", {Key::PadLeft}, {}, {-1, 0}},
                      SteerCase{"UpAndLeft", {Key::Up, Key::Left}, {}, {-d, d}},
                      SteerCase{"DAndS", {Key::D, Key::S}, {}, {d, -d}},
                      SteerCase{"OppositesCancel", {Key::Left, Key::Right}, {}, {0, 0}},
                      SteerCase{"StickDiagonal", {}, {0.6f, -0.6f}, {d, -d}},
                      SteerCase{"StickInItsDeadZone", {}, {0.2f, 0.1f}, {0, 0}},
                      SteerCase{"KeysOverTheStick", {Key::Down}, {1.0f, 0.0f}, {0, -1}},
                      SteerCase{"KeysThatDoNotSteer", {Key::H, Key::Enter, Key::PadA}, {}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A real press takes the pointer over: the keys no longer drag it, nor let it go when they are released.
TEST(Steering, ARealPressTakesThePointerOver) {
    Input input = Steered({Key::Right});
    input.Sample(0.1);
    input.Push(InputEvent::PointerDown({10.0f, 20.0f}));
    input.Sample(0.2);
    EXPECT_EQ(input.pointer().position, glm::vec2(10.0f, 20.0f));
    input.Sample(0.3);
    EXPECT_EQ(input.pointer().position, glm::vec2(10.0f, 20.0f)) << "the keys' drag is over";
    input.Push(InputEvent::KeyUp(Key::Right));
    input.Sample(0.4);
    EXPECT_TRUE(input.pointer().held) << "the finger still holds it";
    EXPECT_FALSE(input.pointer().wentUp);

    input.Reset();
    input.Sample(0.5);
    EXPECT_FALSE(input.KeyHeld(Key::Right));
    EXPECT_FALSE(input.pointer().held);
}

// What answers a screen's button: a press of a steering key, Enter, Space, the gamepad's A or d-pad, or the
// stick pushed out of its dead zone, once per press; the developer and window keys do not.
TEST(Steering, ConfirmComesOncePerPressOfTheKeysThatAnswerAButton) {
    struct Case {
        InputEvent event;
        bool confirms;
    };
    const Case cases[] = {
        {InputEvent::KeyDown(Key::Enter), true},  {InputEvent::KeyDown(Key::Space), true},
        {InputEvent::KeyDown(Key::PadA), true},   {InputEvent::KeyDown(Key::PadDown), true},
        {InputEvent::KeyDown(Key::A), true},      {InputEvent::KeyDown(Key::Left), true},
        {InputEvent::Stick({0.0f, -0.9f}), true}, {InputEvent::Stick({0.1f, 0.1f}), false},
        {InputEvent::KeyDown(Key::H), false},     {InputEvent::KeyDown(Key::Escape), false},
        {InputEvent::KeyUp(Key::Enter), false},   {InputEvent::PointerDown({1.0f, 1.0f}), false},
    };
    for (const Case& c : cases) {
        Input input;
        input.Push(c.event);
        input.Sample(0.0);
        EXPECT_EQ(input.ConfirmPressed(), c.confirms)
            << static_cast<int>(c.event.kind) << " " << KeyName(c.event.key);
        input.Push(c.event);  // again while held: a stick held out, a key repeating
        input.Sample(0.1);
        if (c.event.kind == InputEvent::Kind::Stick) {
            EXPECT_FALSE(input.ConfirmPressed()) << "a stick held out confirms once";
        }
        input.Sample(0.2);
        EXPECT_FALSE(input.ConfirmPressed());
    }
}

TEST(Steering, EveryKeyIsFoundByItsName) {
    for (int i = 0; i < keyCount; ++i) {
        Key key = static_cast<Key>(i);
        ASSERT_TRUE(KeyNamed(KeyName(key))) << KeyName(key);
        EXPECT_EQ(*KeyNamed(KeyName(key)), key);
    }
    EXPECT_FALSE(KeyNamed("up"));
    EXPECT_FALSE(KeyNamed(""));
}
}  // namespace
