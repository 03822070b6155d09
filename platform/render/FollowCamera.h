#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <utility>

#include "platform/assets/Fields.h"
#include "platform/render/CameraNoise.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Camera;
class UiRect;

// A close view of a standing figure, which a rig can ease its camera into in place of its own view. The
// figure, from `bottom` to `top` above its subject's position, spans the height of `frame` (a rectangle of
// the interface, followed as the screen changes) and stands across its middle, seen looking down by
// `pitchDegrees` from the side the rig looks on from.
struct CloseUp {
    Ref<SceneObject> subject;
    float bottom = 0.0f;  // world units above the subject's position
    float top = 2.0f;
    Ref<UiRect> frame;
    float pitchDegrees = 15.0f;
};

// A camera rig: its object keeps a fixed world offset from the follow target and turns to look at the
// look-at target, each catching up with a damping time (0 follows at once), and then hands its placement,
// shaken by its noise stage, to the camera it drives. Without a follow target the rig stays where it is;
// without a look-at target it keeps its rotation. The rig moves at once to its targets in its first
// frame, so a scene never opens with the camera swooping in.
//
// A close-up takes the camera away from the rig for a while: it eases from where the camera is seen from
// to the shot, and back to the rig's view (which the rig kept following meanwhile) when it ends. The ease
// is timed in every run, with a picture or without, so what waits for the camera's return waits alike;
// only the camera itself stays put when no picture is made.
class FollowCamera : public Component {
public:
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    glm::vec3 followOffset{0.0f, 12.0f, -9.0f};  // from the follow target, in world axes
    float positionDamping = 0.25f;               // seconds: the time constant of catching up
    float rotationDamping = 0.1f;
    CameraNoise noise;
    Ref<Camera> camera;           // the camera driven; none: the main camera
    float closeUpSeconds = 0.3f;  // the ease into a close-up, from one to another, and back out

    static void Describe(FieldTable<FollowCamera>& t);
    void OnFirstFrame() override;
    void OnFrame() override;

    // Puts the rig on its targets at once, without damping.
    void SnapToTargets();
    // Eases the camera into `shot`, from wherever it is seen from now.
    void BeginCloseUp(const CloseUp& shot);
    // Eases the camera back to the rig's own view; nothing when no close-up is on.
    void EndCloseUp();
    // Ends any close-up at once: the camera is the rig's again in its next step.
    void DropCloseUp();
    // Whether a close-up is on, or the camera is still on its way back from one.
    bool inCloseUp() const { return _closeUp.has_value(); }

private:
    void Step(float dt, bool snap);
    // Where the camera sees the close-up from, or nothing when there is nothing to frame.
    std::optional<std::pair<glm::vec3, glm::quat>> CloseUpPlacement(const Camera& driven,
                                                                    glm::vec3 rigForward) const;
    void StartEase();

    std::optional<CloseUp> _closeUp;  // the shot shown, or left; none once the ease back is over
    bool _leaving = false;            // on the way back to the rig's view
    float _eased = 0.0f;              // seconds into the ease
    glm::vec3 _fromPosition{0.0f};    // where the camera was seen from when the ease began
    glm::quat _fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
