/*
 * Checks how a camera maps world points to the viewport and screen and back to rays, and how a
 * follow rig drives that camera. Each test gets its own engine with a 480 by 960 display and one
 * tagged camera; the follow tests add a target and a rig. Camera maths is asked for directly,
 * while the rig tests change the target or the rig, step the engine at 60 frames per second and
 * then read the camera's transform. The projection cases rely on the camera standing at the origin
 * and looking along +z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"

namespace {
// Tangent of half the 60 degree vertical field of view that the expected values assume: at depth d
// the top edge of the picture lies tan30 * d above the axis.
constexpr float tan30 = 0.57735027f;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.display.SetDeviceSize(480, 960);
        SceneObject& object = engine.scene.CreateObject("Main Camera");
        object.tag = Camera::mainTag;
        camera = &object.Add<Camera>();
    }
    // Width over height, here 0.5, so the right edge of the view at depth d lies tan30 * 0.5 * d
    // from the axis.
    float aspect() const { return 480.0f / 960.0f; }

    Engine engine{BOMBTAG_TEST_ASSETS};
    Camera* camera = nullptr;
};

struct ProjectionCase {
    const char* name;
    glm::vec3 world;
    glm::vec3 viewport;
};
}  // namespace

TEST_F(CameraTest, ProjectsPointsInFrontOntoTheViewportWithTheirDepth) {
    const float d = 10.0f;
    // The offset from the axis divided by the half extent at that depth, halved and added to 0.5,
    // gives the viewport value. Twice the half width to the left is 0.5 - 2 * 0.5 = -0.5, so
    // results are not clamped to the screen.
    const ProjectionCase cases[] = {
        {"ahead", {0, 0, d}, {0.5f, 0.5f, d}},
        {"top edge", {0, tan30 * d, d}, {0.5f, 1.0f, d}},
        {"bottom edge", {0, -tan30 * d, d}, {0.5f, 0.0f, d}},
        {"right edge", {tan30 * aspect() * d, 0, d}, {1.0f, 0.5f, d}},
        {"left beyond the edge", {-2.0f * tan30 * aspect() * d, 0, d}, {-0.5f, 0.5f, d}},
        {"upper right quarter", {0.5f * tan30 * aspect() * 4, 0.5f * tan30 * 4, 4}, {0.75f, 0.75f, 4}},
    };
    for (const auto& c : cases) {
        glm::vec3 v = camera->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4f) << c.name;
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4f) << c.name;
        EXPECT_NEAR(v.z, c.viewport.z, 1e-4f) << c.name;
        // Screen points are viewport points times the size in pixels, counted from the bottom: the
        // top edge gives y = 960. Pixel values are hundreds of times larger, hence the wider
        // tolerance.
        glm::vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.viewport.x * 480.0f, 1e-2f) << c.name;
        EXPECT_NEAR(s.y, c.viewport.y * 960.0f, 1e-2f) << c.name;
    }
}

TEST_F(CameraTest, PointsBehindTheCameraLandOutsideTheViewportOnTheirOwnSide) {
    struct Behind {
        const char* name;
        glm::vec3 world;
        int sideX;  // -1 left of the screen, +1 right, 0 either within the width
        int sideY;  // -1 below, +1 above, 0 within the height
    };
    // Plain division by a negative depth would mirror a point: {-3, 0, -5} gives -3 / -5 = 0.6, on
    // the right although it lies left. Straight behind would give 0 and land in the middle of the
    // screen, so it is expected below instead. Depth 0 has no finite quotient at all.
    const Behind cases[] = {
        {"straight behind", {0, 0, -5}, 0, -1},
        {"behind and left", {-3, 0, -5}, -1, 0},
        {"behind and right", {3, 0.5f, -5}, 1, 0},
        {"behind and above", {0, 4, -2}, 0, 1},
        {"on the camera plane to the right", {2, 0, 0}, 1, 0},
    };
    for (const auto& c : cases) {
        glm::vec3 v = camera->WorldToViewportPoint(c.world);
        EXPECT_LE(v.z, 0.0f) << c.name;
        bool inside = v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
        EXPECT_FALSE(inside) << c.name << " at " << v.x << ", " << v.y;
        // A side of 0 adds no check for its axis; such a case must only be outside on the other
        // one.
        if (c.sideX != 0) {
            EXPECT_EQ(c.sideX < 0 ? v.x < 0.0f : v.x > 1.0f, true) << c.name << " x " << v.x;
        }
        if (c.sideY != 0) {
            EXPECT_EQ(c.sideY < 0 ? v.y < 0.0f : v.y > 1.0f, true) << c.name << " y " << v.y;
        }
    }
}

TEST_F(CameraTest, ScreenPointRaysPassThroughTheWorldPointsThatProjectThere) {
    camera->transform().SetPosition({3, 8, -6});
    camera->transform().LookAt({0, 0, 2});
    const glm::vec3 points[] = {{0, 0, 2}, {2, 1, 5}, {-4, 0, 0}, {1, 3, 10}};
    for (glm::vec3 p : points) {
        glm::vec3 screen = camera->WorldToScreenPoint(p);
        Ray ray = camera->ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Splits the way to the point into a part along the ray and a remainder across it. The
        // first must be positive, so the point is ahead of the origin, and the second close to
        // zero, so the ray passes through it. This needs the unit direction checked above.
        glm::vec3 toPoint = p - ray.origin;
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 1e-3f)
            << p.x << "," << p.y << "," << p.z;
    }
}

TEST_F(CameraTest, MainCameraIsTheOneTaggedAndFollowsTheScreenAspect) {
    EXPECT_EQ(Camera::Main(engine.scene), camera);
    // The device's aspect is 0.5625 and the resolution's about 0.5627, which is far enough apart
    // to show that the camera follows the resolution.
    engine.display.SetDeviceSize(1080, 1920);
    engine.display.SetResolution(480, 853, true, 60);
    EXPECT_FLOAT_EQ(camera->aspect(), 480.0f / 853.0f);
    camera->object().tag = "Untagged";
    EXPECT_EQ(Camera::Main(engine.scene), nullptr);
}

namespace {
class FollowCameraTest : public CameraTest {
protected:
    void SetUp() override {
        // Must run first, since it creates the camera that the rig is to drive.
        CameraTest::SetUp();
        target = &engine.scene.CreateObject("target");
        SceneObject& rigObject = engine.scene.CreateObject("rig");
        rigObject.tag = "MainVCAM";
        rig = &rigObject.Add<FollowCamera>();
        rig->follow = target;
        rig->lookAt = target;
        rig->followOffset = {0, 10, -8};
        // Without noise the camera's position depends on the follow offset and damping alone.
        rig->noise.amplitudeGain = 0.0f;
    }
    // How far the camera's forward axis is from pointing at `p`, in degrees.
    float AimError(glm::vec3 p) const {
        glm::vec3 toP = glm::normalize(p - camera->transform().position());
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN.
        return glm::degrees(std::acos(std::clamp(glm::dot(toP, camera->transform().forward()), -1.0f, 1.0f)));
    }

    SceneObject* target = nullptr;
    FollowCamera* rig = nullptr;
};
}  // namespace

TEST_F(FollowCameraTest, StartsOnItsTargetsAndCatchesUpWithDamping) {
    target->transform.SetPosition({2, 0, 3});
    // The first step places the camera without damping: {2, 0, 3} plus the offset {0, 10, -8} is
    // {2, 10, -5}.
    engine.Step(1.0f / 60);
    EXPECT_NEAR(glm::length(camera->transform().position() - glm::vec3(2, 10, -5)), 0.0f, 1e-4f);
    EXPECT_LT(AimError(target->transform.position()), 0.01f);

    // A jump of 4 units along x: one frame later the camera must have covered some of it but not
    // all.
    target->transform.SetPosition({6, 0, 3});
    engine.Step(1.0f / 60);
    float moved = camera->transform().position().x - 2.0f;
    EXPECT_GT(moved, 0.0f);
    EXPECT_LT(moved, 4.0f) << "damping should not jump to the new place at once";
    engine.RunFor(3.0f, 1.0f / 60);
    EXPECT_NEAR(camera->transform().position().x, 6.0f, 1e-3f);
    EXPECT_LT(AimError(target->transform.position()), 0.05f);
}

TEST_F(FollowCameraTest, WithoutAFollowTargetItStaysButKeepsLookingAtItsTarget) {
    engine.Step(1.0f / 60);
    glm::vec3 before = camera->transform().position();
    rig->follow = nullptr;
    target->transform.SetPosition({0, -6, 4});
    engine.RunFor(2.0f, 1.0f / 60);
    EXPECT_NEAR(glm::length(camera->transform().position() - before), 0.0f, 1e-5f);
    EXPECT_LT(AimError(target->transform.position()), 0.05f);
}

TEST_F(FollowCameraTest, NoiseShakesOnlyWithAmplitudeAndNeverJumps) {
    engine.RunFor(1.0f, 1.0f / 60);
    glm::vec3 still = camera->transform().position();
    engine.RunFor(0.5f, 1.0f / 60);
    EXPECT_NEAR(glm::length(camera->transform().position() - still), 0.0f, 1e-5f)
        << "gain 0 must keep it still";

    rig->noise.amplitudeGain = 3.0f;
    rig->noise.frequencyGain = 1.25f;
    float largest = 0.0f;
    glm::vec3 previous = camera->transform().position();
    float stepAtChange = 0.0f;
    float largestStepAfter = 0.0f;
    // The first 60 frames run at frequency 1.25 and the rest at 4. The step of frame 60 is kept
    // apart, because a phase worked out as time times frequency would leap right there; it may not
    // exceed the largest ordinary step at the new frequency by more than 1%.
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 60)
            rig->noise.frequencyGain = 4.0f;  // a new frequency must not make it leap
        engine.Step(1.0f / 60);
        glm::vec3 now = camera->transform().position();
        float step = glm::length(now - previous);
        largest = std::max(largest, glm::length(now - still));
        if (frame == 60)
            stepAtChange = step;
        else if (frame > 60)
            largestStepAfter = std::max(largestStepAfter, step);
        previous = now;
    }
    // The amplitude vector's length times the gain of 3 is the farthest the shake may reach. The
    // lower limit of 5% shows that it moves at all.
    float bound = glm::length(rig->noise.positionAmplitude) * 3.0f;
    EXPECT_GT(largest, 0.05f * bound);
    EXPECT_LE(largest, bound + 1e-4f);
    EXPECT_LE(stepAtChange, largestStepAfter * 1.01f);
    // the shake lives on the camera only: the rig itself sits where it follows
    EXPECT_NEAR(glm::length(rig->transform().position() - still), 0.0f, 1e-5f);
}
