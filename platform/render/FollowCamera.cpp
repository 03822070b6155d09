#include "platform/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "math/SimMath.h"
#include "math/SimRotation.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/tween/Ease.h"
#include "platform/ui/UiRect.h"

namespace {
// The fraction of the remaining gap closed in `dt` with time constant `damping`.
float CatchUp(float dt, float damping) {
    if (damping <= 0.0f)
        return 1.0f;
    return 1.0f - SimMath::Exp(-dt / damping);
}

// Builds a rotation whose +Z axis points along the direction, which must not be zero.
glm::quat LookRotation(glm::vec3 direction) {
    glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Looking almost straight up or down, the cross product with world up would shrink towards
    // zero and could not be normalized, so Z stands in as up.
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
        .Field("camera", &FollowCamera::camera)
        .Field("closeUpSeconds", &FollowCamera::closeUpSeconds);
}

void FollowCamera::OnFirstFrame() {
    Step(0.0f, true);
}

void FollowCamera::OnFrame() {
    if (_closeUp) {
        _eased += engine().clock.unscaledDeltaTime;
        if (_leaving && _eased >= closeUpSeconds)
            _closeUp.reset();
    }
    // Only the picture looks through the camera.
    if (!engine().pictures)
        return;
    Step(engine().clock.deltaTime, false);
}

void FollowCamera::SnapToTargets() {
    Step(0.0f, true);
}

void FollowCamera::BeginCloseUp(const CloseUp& shot) {
    _closeUp = shot;
    _leaving = false;
    StartEase();
}

void FollowCamera::EndCloseUp() {
    if (!_closeUp || _leaving)
        return;
    _leaving = true;
    StartEase();
}

void FollowCamera::DropCloseUp() {
    _closeUp.reset();
}

void FollowCamera::StartEase() {
    _eased = 0.0f;
    const Camera* driven = camera.get() ? camera.get() : Camera::Main(scene());
    if (!driven)
        return;
    _fromPosition = driven->transform().position();
    _fromRotation = driven->transform().rotation();
}

std::optional<std::pair<glm::vec3, glm::quat>> FollowCamera::CloseUpPlacement(const Camera& driven,
                                                                              glm::vec3 rigForward) const {
    SceneObject* subject = _closeUp->subject.get();
    UiRect* frame = _closeUp->frame.get();
    if (!subject || !frame)
        return std::nullopt;
    glm::vec2 screen = driven.pixelSize();
    // the frame may have come up this very frame, after the layout had passed it by
    frame->Sync();
    Rect area = frame->screenRect();
    if (area.height <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return std::nullopt;

    // the frame's edges as slopes from the view axis
    float tanHalf = SimMath::Tan(glm::radians(driven.fieldOfView) * 0.5f);
    float lowSlope = tanHalf * (2.0f * area.y / screen.y - 1.0f);
    float highSlope = tanHalf * (2.0f * area.yMax() / screen.y - 1.0f);
    float across = area.center().x / screen.x * 2.0f - 1.0f;

    // the camera's axes: level forward from the rig's side, tilted down by the pitch
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::vec3 level(rigForward.x, 0.0f, rigForward.z);
    level = glm::dot(level, level) > 1e-8f ? glm::normalize(level) : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 right = glm::normalize(glm::cross(up, level));
    float pitch = glm::radians(_closeUp->pitchDegrees);
    float sine = SimMath::Sin(pitch);
    float cosine = SimMath::Cos(pitch);

    // height and distance back from the subject at which the figure's feet and top sit on the frame's
    // lower and upper edges: each edge point satisfies up.d = slope * forward.d, a line in the two
    // unknowns, and the pair has the determinant lowSlope - highSlope
    float det = lowSlope - highSlope;
    if (det > -1e-4f)
        return std::nullopt;
    float lowA = cosine + lowSlope * sine, lowB = sine - lowSlope * cosine;
    float highA = cosine + highSlope * sine, highB = sine - highSlope * cosine;
    float bottom = _closeUp->bottom, top = _closeUp->top;
    float height = (bottom * lowA * highB - top * highA * lowB) / det;
    float along = lowA * highA * (top - bottom) / det;
    // sideways, so that the figure's middle stands across the frame's middle
    float depth = -((bottom + top) * 0.5f - height) * sine - along * cosine;
    float aside = -across * tanHalf * driven.aspect() * depth;

    glm::vec3 position = subject->transform.position() + up * height + level * along + right * aside;
    return std::make_pair(position, LookRotation(level * cosine - up * sine));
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
    glm::vec3 seenFrom = position + rotation * noise.positionOffset();
    glm::quat seenAlong = rotation * noise.rotationOffset();
    // close-up stage: the shot (or, leaving it, the rig's own view) eased into from where the camera was
    if (_closeUp) {
        if (!_leaving) {
            if (auto shot = CloseUpPlacement(*driven, rotation * glm::vec3(0.0f, 0.0f, 1.0f))) {
                seenFrom = shot->first;
                seenAlong = shot->second;
            }
        }
        float share = closeUpSeconds > 0.0f ? std::min(_eased / closeUpSeconds, 1.0f) : 1.0f;
        share = EaseValue(Ease::InOutQuad, share);
        seenFrom = _fromPosition + (seenFrom - _fromPosition) * share;
        seenAlong = SimMath::Slerp(_fromRotation, seenAlong, share);
    }
    driven->transform().SetPosition(seenFrom);
    driven->transform().SetRotation(seenAlong);
}
