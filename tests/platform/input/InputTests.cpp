#include <gtest/gtest.h>

#include "platform/desktop/SdlInput.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

TEST(Input, PointerReportsPressHoldAndReleaseFrameByFrame) {
    Input input;
    input.Push(InputEvent::PointerDown({10, 20}));
    input.Sample(0.0);
    EXPECT_TRUE(input.pointer().wentDown);
    EXPECT_TRUE(input.pointer().held);
    EXPECT_EQ(input.pointer().position, glm::vec2(10, 20));
    input.Push(InputEvent::PointerMove({30, 40}));
    input.Sample(0.1);
    EXPECT_FALSE(input.pointer().wentDown);
    EXPECT_TRUE(input.pointer().held);
    EXPECT_EQ(input.pointer().position, glm::vec2(30, 40));
    input.Push(InputEvent::PointerUp({35, 45}));
    input.Sample(0.2);
    EXPECT_TRUE(input.pointer().wentUp);
    EXPECT_FALSE(input.pointer().held);
    // A sample with no new events: the release edge must last one frame only.
    input.Sample(0.3);
    EXPECT_FALSE(input.pointer().wentUp);
    EXPECT_EQ(input.pointer().position, glm::vec2(35, 45)) << "the last position stays";
}

TEST(Input, BothEdgesInOneFrameShowAndTheLastDecidesTheHold) {
    Input input;
    input.Push(InputEvent::PointerDown({1, 1}));
    input.Push(InputEvent::PointerUp({1, 1}));
    input.Sample(0.0);
    EXPECT_TRUE(input.pointer().wentDown);
    EXPECT_TRUE(input.pointer().wentUp);
    EXPECT_FALSE(input.pointer().held);

    // This press gets a frame of its own, so the pointer is already held when the next frame
    // brings a release followed by a new press.
    input.Push(InputEvent::PointerDown({2, 2}));
    input.Sample(0.1);
    input.Push(InputEvent::PointerUp({2, 2}));
    input.Push(InputEvent::PointerDown({3, 3}));
    input.Sample(0.2);
    EXPECT_TRUE(input.pointer().wentUp);
    EXPECT_TRUE(input.pointer().wentDown);
    EXPECT_TRUE(input.pointer().held);

    input.Reset();
    input.Sample(0.3);
    EXPECT_FALSE(input.pointer().held) << "losing focus lets go of the pointer";
}

TEST(Input, KeysCountOnlyInTheFrameTheyWentDown) {
    Input input;
    input.Push(InputEvent::KeyDown(Key::H));
    input.Push(InputEvent::KeyDown(Key::F11));
    input.Sample(0.0);
    EXPECT_TRUE(input.KeyPressed(Key::H));
    EXPECT_TRUE(input.KeyPressed(Key::F11));
    EXPECT_FALSE(input.KeyPressed(Key::G));
    // H was not released, yet it no longer counts: KeyPressed reports the edge and not the hold.
    input.Sample(0.1);
    EXPECT_FALSE(input.KeyPressed(Key::H));
}

namespace {
// Notes what the pointer looked like in each step it saw.
class PointerWatcher : public Component {
public:
    std::vector<std::pair<std::int64_t, bool>> firstFrameDowns;
    std::vector<std::int64_t> downFrames;
    void OnFirstFrame() override { firstFrameDowns.emplace_back(engine().clock.frameCount, Down()); }
    void OnFrame() override {
        if (Down())
            downFrames.push_back(engine().clock.frameCount);
    }

private:
    // Reads the engine's live input at the moment of the step, so a press sampled after the steps
    // would show up a frame late or not at all.
    bool Down() const { return engine().input.pointer().wentDown; }
};
}  // namespace

TEST(Input, TheEngineSamplesScriptedEventsBeforeAnyStepOfTheFrame) {
    Engine engine(BOMBTAG_TEST_ASSETS);
    ScriptedInput script;
    script.Tap(0.0, {100, 100});
    script.At(0.5, InputEvent::PointerDown({5, 5}));
    engine.input.SetSource(&script);
    auto& watcher = engine.scene.CreateObject("watcher").Add<PointerWatcher>();
    engine.RunFor(1.0f, 0.1f);
    // The next check reads element 0, so the test must stop here if the first-frame step did not
    // run exactly once.
    ASSERT_EQ(watcher.firstFrameDowns.size(), 1u);
    EXPECT_TRUE(watcher.firstFrameDowns[0].second) << "the first frame's own steps see its press";
    // the tap at 0 falls in frame 1 (time 0.1); the press at 0.5 in frame 5 (time 0.5)
    EXPECT_EQ(watcher.downFrames, (std::vector<std::int64_t>{1, 5}));
    EXPECT_TRUE(script.done());
}

// Window y grows downwards and game y upwards, so the window's top left is (0, 853). Each axis has
// its own ratio: 853/960 is slightly less than 480/540, and using 8/9 for y would put the bottom
// edge at -0.33 instead of 0.
TEST(SdlInput, WindowPointsBecomeGamePixelsFromTheBottomLeft) {
    Display display;
    display.SetDeviceSize(540, 960);
    display.SetResolution(480, 853, false, 60);
    glm::ivec2 window(540, 960);
    EXPECT_EQ(SdlInput::WindowToScreen({0, 0}, window, display), glm::vec2(0, 853));
    EXPECT_EQ(SdlInput::WindowToScreen({540, 960}, window, display), glm::vec2(480, 0));
    glm::vec2 middle = SdlInput::WindowToScreen({270, 480}, window, display);
    EXPECT_FLOAT_EQ(middle.x, 240.0f);
    EXPECT_FLOAT_EQ(middle.y, 426.5f);
}
