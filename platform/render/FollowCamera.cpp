#include "platform/render/FollowCamera.h"

#include <cmath>

#include "math/SimMath.h"
#include "math/SimRotation.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace {
// The fraction of the remaining gap closed in `dt` with time constant `damping`.
float CatchUp(float dt, float damping) {
    if (damping <= 0.0f)
        return 1.0f;
    return 1.0f - SimMath::Exp(-dt / damping);
}

glm::quat LookRotation(glm::vec3 direction) {
    glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (std::abs(glm::dot(forward, up)) > 0.9999f)
        up = glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 right = glm::normalize(glm::cross(up, forward));
    glm::vec3 trueUp = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, trueUp, forward));
}
}  // namespace

void FollowCamera::Describe(FieldTable<FollowCamera>& t) {
    t.Field("follow", &FollowCamera::follow)
        .Field("lookAt", &FollowCamera::lookAt)
        .Field("followOffset", &FollowCamera::followOffset)
        .Field("positionDamping", &FollowCamera::positionDamping)
        .Field("rotationDamping", &FollowCamera::rotationDamping)
        .Field("noise", &FollowCamera::noise)
        .Field("camera", &FollowCamera::camera);
}

void FollowCamera::OnFirstFrame() {
    Step(0.0f, true);
}

void FollowCamera::OnFrame() {
    // Only the picture looks through the camera.
    if (!engine().pictures)
        return;
    Step(engine().clock.deltaTime, false);
}

void FollowCamera::SnapToTargets() {
    Step(0.0f, true);
}

void FollowCamera::Step(float dt, bool snap) {
    Transform& rig = transform();
    // follow stage
    glm::vec3 position = rig.position();
    if (SceneObject* target = follow.get()) {
        glm::vec3 wanted = target->transform.position() + followOffset;
        position += (wanted - position) * (snap ? 1.0f : CatchUp(dt, positionDamping));
        rig.SetPosition(position);
    }
    // aim stage
    glm::quat rotation = rig.rotation();
    if (SceneObject* target = lookAt.get()) {
        glm::vec3 toTarget = target->transform.position() - position;
        if (glm::dot(toTarget, toTarget) > 1e-8f) {
            glm::quat wanted = LookRotation(toTarget);
            rotation = SimMath::Slerp(rotation, wanted, snap ? 1.0f : CatchUp(dt, rotationDamping));
            rig.SetRotation(rotation);
        }
    }
    // noise stage, on the driven camera only so the shake never builds up in the rig
    noise.Advance(dt);
    Camera* driven = camera.get();
    if (!driven)
        driven = Camera::Main(scene());
    if (!driven || &driven->object() == &object())
        return;
    driven->transform().SetPosition(position + rotation * noise.positionOffset());
    driven->transform().SetRotation(rotation * noise.rotationOffset());
}
