/*
 * Runs three small transform behaviours inside a real Engine and checks the transforms that come
 * out. Each test builds its own engine and objects, sets up the component before the first Step,
 * then steps the engine and reads the results back. Rotations and directions are compared within a
 * tolerance, as they come out of float arithmetic.
 */
#include <gtest/gtest.h>

#include "characters/AttachPos.h"
#include "characters/FaceCamera.h"
#include "characters/Rotate.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace {
constexpr float frame = 1.0f / 60.0f;

// Checks each axis on its own, so a failure shows which component is off, with `what` added to
// tell the checks of one test apart.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
}  // namespace

TEST(Rotate, TurnsAboutItsOwnAxesAtTheRateTimesTheSpeed) {
    Engine engine{BOMBTAG_TEST_ASSETS};
    SceneObject& spinner = engine.scene.CreateObject("spinner");
    // Tipped over first, so turning about its own vertical axis differs from turning about the world's.
    spinner.transform.SetEulerAngles({90.0f, 0.0f, 0.0f});
    // Copied before any step, since both expected directions are worked out from the starting
    // pose.
    glm::vec3 ownUp = spinner.transform.up();
    auto& rotate = spinner.Add<Rotate>();
    rotate.speed = 2.0f;
    rotate.eulerAngles = {0.0f, 90.0f, 0.0f};
    glm::vec3 forward = spinner.transform.forward();
    // 180 degrees per second: a quarter turn in half a second, a half turn in one
    for (int i = 0; i < 30; ++i)
        engine.Step(frame);
    // For perpendicular unit vectors, up cross forward is where a quarter turn about up takes
    // forward: with up y and forward z it gives x. This also pins the direction of the turn, which
    // the half turn below cannot.
    ExpectVec(spinner.transform.forward(), glm::normalize(glm::cross(ownUp, forward)), 1e-3f,
              "a quarter turn");
    for (int i = 0; i < 30; ++i)
        engine.Step(frame);
    ExpectVec(spinner.transform.up(), ownUp, 1e-4f, "the axis it turns about stays");
    ExpectVec(spinner.transform.forward(), -forward, 1e-3f, "a half turn");
}

TEST(AttachPos, FollowsThePositionOnly) {
    Engine engine{BOMBTAG_TEST_ASSETS};
    SceneObject& leader = engine.scene.CreateObject("leader");
    SceneObject& follower = engine.scene.CreateObject("follower");
    // Rotation and scale differ from the leader's (30 against 90 degrees, 2 against 0.5), so
    // copying either would show.
    follower.transform.SetEulerAngles({0.0f, 30.0f, 0.0f});
    follower.transform.SetLocalScale(glm::vec3(2.0f));
    follower.Add<AttachPos>().attachToThis = leader;
    leader.transform.SetPosition({3.0f, 1.0f, -2.0f});
    leader.transform.SetEulerAngles({0.0f, 90.0f, 0.0f});
    leader.transform.SetLocalScale(glm::vec3(0.5f));
    engine.Step(frame);
    ExpectVec(follower.transform.position(), {3.0f, 1.0f, -2.0f}, 1e-5f, "position copied");
    EXPECT_NEAR(follower.transform.eulerAngles().y, 30.0f, 1e-3f) << "rotation kept";
    EXPECT_FLOAT_EQ(follower.transform.localScale().x, 2.0f) << "scale kept";
}

TEST(FaceCamera, ItsFrontKeepsFacingTheMovingCamera) {
    Engine engine{BOMBTAG_TEST_ASSETS};
    SceneObject& eye = engine.scene.CreateObject("MainCamera");
    eye.tag = Camera::mainTag;
    eye.Add<Camera>();
    SceneObject& label = engine.scene.CreateObject("label");
    label.transform.SetPosition({0.0f, 2.0f, 5.0f});
    label.Add<FaceCamera>();
    // Each point is higher than the label at height 2 and none is straight above it, so an upright
    // pose exists for all three. The last one lies on the far side in z.
    for (glm::vec3 at : {glm::vec3(0, 10, -8), glm::vec3(6, 4, 0), glm::vec3(-3, 12, 20)}) {
        eye.transform.SetPosition(at);
        engine.Step(frame);
        // For the first point this is (0, 8, -13) before normalising, so the label's forward must
        // run along (0, -8, 13).
        glm::vec3 toCamera = glm::normalize(at - label.transform.position());
        // the front of a label is the side its forward axis points away from
        ExpectVec(label.transform.forward(), -toCamera, 1e-4f, "faces the camera");
        // The forward axis alone leaves the roll open; this rules out a label hanging upside down.
        EXPECT_GT(label.transform.up().y, 0.0f) << "and stays upright";
    }
}
