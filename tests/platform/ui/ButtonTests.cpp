/*
 * Sends pointer presses to a button in a running engine and counts the clicks that come out. Most
 * tests use timed events from a scripted source; others push events straight into the input and
 * step one frame, or call Click directly. A click needs both press and release on the button, with
 * nothing in front that catches the pointer and nothing that disables it. The count carries on
 * through a test, so each expectation builds on the ones before.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// A 200 by 100 button in the middle of the screen (220 to 420 across... see below), clicked through the
// scripted pointer.
class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UiRect& rect =
            AddRect("Button", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
        // The image gives the button something to hit and is also what shows the pressed tint.
        rect.object().Add<Image>();
        button = &rect.object().Add<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        // The engine is given the script's address, so the script is a member and lasts as long as
        // the test.
        engine.input.SetSource(&script);
    }
    // Presses at `down` and releases at `up` on later frames, then lets a frame pass.
    void PressAndRelease(glm::vec2 down, glm::vec2 up) {
        // Times are taken from the current clock, so the helper can be called again and again
        // within one test.
        double now = engine.clock.time;
        script.At(now + 0.001, InputEvent::PointerDown(down));
        script.At(now + 0.05, InputEvent::PointerMove(up));
        script.At(now + 0.1, InputEvent::PointerUp(up));
        // 0.2 s is about 12 frames: the press falls in the first, the release around the sixth,
        // and the rest let the click arrive.
        engine.RunFor(0.2f, 1.0f / 60);
    }

    static constexpr glm::vec2 inside{240, 400};
    static constexpr glm::vec2 outside{20, 20};
    ScriptedInput script;
    Button* button = nullptr;
    int clicks = 0;
};
}  // namespace

TEST_F(ButtonTest, APressAndReleaseOnTheButtonIsOneClick) {
    PressAndRelease(inside, inside);
    EXPECT_EQ(clicks, 1);
    PressAndRelease(inside, outside);
    EXPECT_EQ(clicks, 1) << "released elsewhere: no click";
    PressAndRelease(outside, inside);
    EXPECT_EQ(clicks, 1) << "pressed elsewhere: no click";
    // a tap whose press and release fall in the same frame still clicks
    engine.input.Push(InputEvent::PointerDown(inside));
    engine.input.Push(InputEvent::PointerUp(inside));
    // Both events wait in the queue for this one step, so looking at the pointer's state once a
    // frame would miss the tap.
    engine.Step(1.0f / 60);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ButtonsThatCannotBeClickedIgnoreThePointer) {
    button->interactable = false;
    // Each obstacle is set alone and lifted before the next, so no other can hide one that fails
    // to block. The single click at the end shows that the button did work all along.
    PressAndRelease(inside, inside);
    button->interactable = true;
    // The group sits on the canvas, above the button, so its setting has to reach down to
    // children.
    auto& group = canvas->object().Add<CanvasGroup>();
    group.interactable = false;
    PressAndRelease(inside, inside);
    group.interactable = true;
    button->object().SetActive(false);
    PressAndRelease(inside, inside);
    button->object().SetActive(true);
    button->transform().SetLocalScale(glm::vec3(0.0f));  // a result button before it grows in
    PressAndRelease(inside, inside);
    EXPECT_EQ(clicks, 0);
    button->transform().SetLocalScale(glm::vec3(1.0f));
    PressAndRelease(inside, inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AnImageOnTopBlocksTheButtonWhileALabelDoesNot) {
    UiRect& label = AddFullRect("Label", &button->transform());
    label.object().Add<Text>().text = "Claim";
    PressAndRelease(inside, inside);
    EXPECT_EQ(clicks, 1) << "the button's own label lets the press through to it";

    // Added after the button, so it lies on top and gets the press first.
    UiRect& cover = AddFullRect("Dim");
    auto& dim = cover.object().Add<Image>();
    dim.color = Color{0, 0, 0, 0};  // even a transparent image catches the pointer
    PressAndRelease(inside, inside);
    EXPECT_EQ(clicks, 1);
    dim.raycastTarget = false;
    PressAndRelease(inside, inside);
    EXPECT_EQ(clicks, 2);
    auto& group = cover.object().Add<CanvasGroup>();
    // Switched back on so that the group alone accounts for the third click getting through.
    dim.raycastTarget = true;
    group.blocksRaycasts = false;
    PressAndRelease(inside, inside);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemovedAndPressesShowAsATint) {
    std::vector<int> order;
    // Drops the click counter added in SetUp; the number AddListener returns is the key for
    // removing a single listener.
    button->onClick.RemoveAllListeners();
    int first = button->onClick.AddListener([&] { order.push_back(1); });
    button->onClick.AddListener([&] { order.push_back(2); });
    button->Click();
    button->onClick.RemoveListener(first);
    button->Click();
    // The first click runs both listeners in the order they were added, the second only the one
    // left.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));

    engine.input.Push(InputEvent::PointerDown(inside));
    // The tint follows the press when the frame handles it, not when the event is pushed, and
    // stays until the release is handled.
    engine.Step(1.0f / 60);
    auto* image = button->object().Get<Image>();
    EXPECT_EQ(image->tint, button->pressedTint);
    engine.input.Push(InputEvent::PointerUp(inside));
    engine.Step(1.0f / 60);
    EXPECT_EQ(image->tint, Color::White());
}
