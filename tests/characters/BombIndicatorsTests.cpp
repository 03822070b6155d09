/*
 * Checks where the off-screen arrow and the on-screen countdown of BombIndicators are placed,
 * turned and scaled. The fixture builds a small scene by hand in a real Engine; a test moves the
 * bomb, steps frames and reads the transforms back. Because the canvas has one unit per pixel, the
 * expected positions are plain screen pixels. Growth and placement happen during steps, so a
 * change to the bomb shows only after at least one frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "characters/BombIndicators.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {
constexpr float frame = 1.0f / 60.0f;

// A 1080 by 1920 screen, the main camera at the origin looking along +Z, and the pointer overlay on a
// canvas of one unit per pixel, as the main scene lays it out.
class BombPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.display.SetDeviceSize(1080, 1920);
        SceneObject& eye = engine.scene.CreateObject("MainCamera");
        eye.tag = Camera::mainTag;
        camera = &eye.Add<Camera>();

        SceneObject& root = engine.scene.CreateObject("Canvas");
        root.Add<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
        SceneObject& overlay = engine.scene.CreateObject("BombPointer", &root.transform);
        Corner(overlay.Add<UiRect>(), {0, 0});
        pointer = &Corner(engine.scene.CreateObject("Arrow", &overlay.transform).Add<UiRect>(), {44, 44});
        counter = &Corner(engine.scene.CreateObject("Counter", &overlay.transform).Add<UiRect>(), {64, 40});
        engine.scene.CreateObject("CounterText", &counter->transform()).Add<Text>();
        // Both start invisible at scale 0, so a larger scale seen later must have been set during
        // the steps.
        pointer->transform().SetLocalScale(glm::vec3(0.0f));
        counter->transform().SetLocalScale(glm::vec3(0.0f));
        indicators = &overlay.Add<BombIndicators>();
        indicators->pointer = pointer;
        indicators->counter = counter;
        bomb = &engine.scene.CreateObject("Bomb");
        indicators->targetBomb = *bomb;
    }
    // Pins a rectangle to the lower left corner with a fixed size and hands the same one back, so
    // it can wrap the Add call that creates it.
    static UiRect& Corner(UiRect& rect, glm::vec2 size) {
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.sizeDelta = size;
        return rect;
    }
    // A world point at `depth` in front of the camera that projects to viewport point (vx, vy).
    glm::vec3 AtViewport(float vx, float vy, float depth) const {
        // Reverses the perspective projection: at a given depth the view reaches depth times
        // tan(half the field of view) up and down, and that times the aspect to the sides.
        // Viewport 0.5 maps to 0, the middle, and 1 to the full half extent. It holds only while
        // the camera stands at the origin, unturned.
        float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        return {(vx * 2.0f - 1.0f) * tanHalf * camera->aspect() * depth, (vy * 2.0f - 1.0f) * tanHalf * depth,
                depth};
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += frame)
            engine.Step(frame);
    }
    // The pointer's turn about the screen axis, in (-180, 180].
    float PointerAngle() const {
        // Euler angles may come back as 270 for a quarter turn clockwise; this brings them to -90,
        // the form the cases use.
        float z = ToEulerDegrees(pointer->transform().localRotation()).z;
        while (z <= -180.0f)
            z += 360.0f;
        while (z > 180.0f)
            z -= 360.0f;
        return z;
    }
    float Scale(const UiRect* rect) const { return rect->transform().localScale().x; }

    Engine engine{BOMBTAG_TEST_ASSETS};
    Camera* camera = nullptr;
    UiRect* pointer = nullptr;
    UiRect* counter = nullptr;
    BombIndicators* indicators = nullptr;
    SceneObject* bomb = nullptr;
};

// The expected places follow from the arrow's 44 pixel size: its centre stays half of that, 22,
// inside the edge. On the 1080 by 1920 screen that gives 22 or 1058 across and 22 or 1898 up.
struct EdgeCase {
    const char* name;
    glm::vec3 bomb;
    glm::vec2 pointerAt;  // screen pixels
    float angle;          // degrees about the screen axis; 0 points up, positive anticlockwise
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.name;
}

class PointerAtTheEdge : public BombPointerTest, public ::testing::WithParamInterface<EdgeCase> {};
}  // namespace

TEST_P(PointerAtTheEdge, SticksInsideTheEdgeAndAimsAtTheBomb) {
    const EdgeCase& want = GetParam();
    bomb->transform.SetPosition(want.bomb);
    Run(1.0f);
    glm::vec3 at = pointer->transform().position();
    EXPECT_NEAR(at.x, want.pointerAt.x, 0.01f);
    EXPECT_NEAR(at.y, want.pointerAt.y, 0.01f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    float angle = PointerAngle();
    // 180 and -180 are the same direction, and rounding can land on either side, so only the size
    // of the angle is compared.
    if (std::abs(want.angle) == 180.0f)
        EXPECT_NEAR(std::abs(angle), 180.0f, 0.5f);
    else
        EXPECT_NEAR(angle, want.angle, 0.5f);
    // After one second the growth has come close to its target but need not have reached it, hence
    // a range instead of an exact value.
    EXPECT_GT(Scale(pointer), 0.7f) << "grown towards 0.75";
    EXPECT_LE(Scale(pointer), 0.75f);
    EXPECT_FLOAT_EQ(Scale(counter), 0.0f) << "no countdown while the bomb is off-screen";
}

INSTANTIATE_TEST_SUITE_P(
    OffScreen, PointerAtTheEdge,
    ::testing::Values(EdgeCase{"FarLeft", {-1000.0f, 0.0f, 10.0f}, {22.0f, 960.0f}, 90.0f},
                      EdgeCase{"FarRight", {1000.0f, 0.0f, 10.0f}, {1058.0f, 960.0f}, -90.0f},
                      // above and to the right: the corner, turned clockwise towards it
                      EdgeCase{"AboveRight", {1000.0f, 1000.0f, 10.0f}, {1058.0f, 1898.0f}, -45.0f},
                      EdgeCase{"Below", {0.0f, -1000.0f, 10.0f}, {540.0f, 22.0f}, 180.0f},
                      // straight behind the camera: below the screen, pointing down
                      EdgeCase{"Behind", {0.0f, 0.0f, -10.0f}, {540.0f, 22.0f}, 180.0f}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST_F(BombPointerTest, OnScreenTheCountdownHoversAboveTheBombAndTheArrowHides) {
    bomb->transform.SetPosition({0.0f, 0.0f, 10.0f});
    Run(1.0f);
    EXPECT_FLOAT_EQ(Scale(pointer), 0.0f);
    EXPECT_GT(Scale(counter), 0.95f) << "grown towards 1";
    glm::vec3 label = counter->transform().position();
    EXPECT_NEAR(label.x, 540.0f, 0.01f);
    // The bomb projects to the middle of the screen, (540, 960), and the label sits at 960 + 50 =
    // 1010.
    EXPECT_NEAR(label.y, 1010.0f, 0.01f) << "50 pixels above the bomb";
    EXPECT_NEAR(label.z, 10.0f, 1e-3f) << "the label keeps the bomb's depth";

    // Just inside the right edge still counts as on-screen; just outside it does not.
    bomb->transform.SetPosition(AtViewport(0.999f, 0.5f, 10.0f));
    engine.Step(frame);
    EXPECT_FLOAT_EQ(Scale(pointer), 0.0f);
    EXPECT_GT(Scale(counter), 0.0f);
    bomb->transform.SetPosition(AtViewport(1.01f, 0.5f, 10.0f));
    engine.Step(frame);
    EXPECT_FLOAT_EQ(Scale(counter), 0.0f) << "hidden at once";
    // The countdown vanishes within the first frame, while the arrow's growth is looked for only
    // after a second one.
    engine.Step(frame);
    EXPECT_GT(Scale(pointer), 0.0f) << "growing";
    EXPECT_NEAR(pointer->transform().position().x, 1058.0f, 0.01f);
}

TEST_F(BombPointerTest, WithoutABombPointerAndCountdownKeepTheirLastPlacement) {
    bomb->transform.SetPosition({-1000.0f, 0.0f, 10.0f});
    Run(1.0f);
    glm::vec3 placed = pointer->transform().position();
    float angle = PointerAngle();
    float scale = Scale(pointer);

    indicators->targetBomb = nullptr;
    // The middle of the screen would hide the arrow and bring up the countdown if the bomb were
    // still followed, so unchanged values show that it is not.
    bomb->transform.SetPosition({0.0f, 0.0f, 10.0f});
    Run(0.5f);
    EXPECT_EQ(pointer->transform().position(), placed);
    EXPECT_FLOAT_EQ(PointerAngle(), angle);
    EXPECT_GE(Scale(pointer), scale) << "the last growth may finish, nothing shrinks it";
    EXPECT_FLOAT_EQ(Scale(counter), 0.0f);

    // A destroyed bomb is the same as none: turning the camera away moves nothing.
    bomb->transform.SetPosition({-1000.0f, 0.0f, 10.0f});
    indicators->targetBomb = *bomb;
    Run(0.5f);
    engine.scene.Destroy(*bomb);
    engine.Step(frame);
    // Turning the camera right round changes where a bomb still being tracked would appear, so a
    // leftover reference would show as a moved or turned arrow.
    camera->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    Run(0.5f);
    EXPECT_EQ(pointer->transform().position(), placed);
    EXPECT_FLOAT_EQ(PointerAngle(), angle);
}
