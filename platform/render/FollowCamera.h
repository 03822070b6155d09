#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/Fields.h"
#include "platform/render/CameraNoise.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Camera;

// A camera rig: its object keeps a fixed world offset from the follow target and turns to look at the
// look-at target, each catching up with a damping time (0 follows at once), and then hands its placement,
// shaken by its noise stage, to the camera it drives. Without a follow target the rig stays where it is;
// without a look-at target it keeps its rotation. The rig moves at once to its targets in its first
// frame, so a scene never opens with the camera swooping in.
class FollowCamera : public Component {
public:
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    glm::vec3 followOffset{0.0f, 12.0f, -9.0f};  // from the follow target, in world axes
    float positionDamping = 0.25f;               // seconds: the time constant of catching up
    float rotationDamping = 0.1f;
    CameraNoise noise;
    Ref<Camera> camera;  // the camera driven; none: the main camera

    static void Describe(FieldTable<FollowCamera>& t);
    void OnFirstFrame() override;
    void OnFrame() override;

    // Puts the rig on its targets at once, without damping.
    void SnapToTargets();

private:
    void Step(float dt, bool snap);
};
