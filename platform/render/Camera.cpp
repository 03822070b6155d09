/*
 * Converts between world space, the viewport (0 to 1 on both axes, y upwards) and pixels, and
 * builds the matrices for drawing. The screen methods only scale by pixelSize() and leave the
 * geometry to the viewport ones. WorldToViewportPoint works out by hand the same projection as
 * viewMatrix and projectionMatrix, so a change to one must be made in the other.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "math/SimMath.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace {
// How far outside the viewport's centre a point behind the camera is put, in half-viewports.
constexpr float behindDistance = 3.0f;
}  // namespace

void Camera::Describe(FieldTable<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
}

// Tagged objects without a Camera are passed over; null when none has one.
Camera* Camera::Main(const Scene& scene) {
    for (SceneObject* object : scene.FindAllTagged(mainTag)) {
        if (Camera* camera = object->Get<Camera>())
            return camera;
    }
    return nullptr;
}

glm::vec2 Camera::pixelSize() const {
    const Display& display = engine().display;
    return {static_cast<float>(display.width()), static_cast<float>(display.height())};
}

float Camera::aspect() const {
    glm::vec2 size = pixelSize();
    return size.x / size.y;
}

glm::mat4 Camera::viewMatrix() const {
    // Built from position and rotation alone, so a scale on the object cannot distort the view.
    glm::mat4 world =
        glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // Our forward is +Z; OpenGL's camera looks down -Z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    glm::vec3 view = glm::inverse(transform().rotation()) * (world - transform().position());
    float tanHalf = SimMath::Tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec2 lateral(view.x / (tanHalf * aspect()), view.y / tanHalf);
    glm::vec2 ndc;
    if (view.z > 0.0f) {
        ndc = lateral / view.z;
    } else {
        // behind the camera: off the viewport towards the side the point lies on
        float reach = std::max(std::abs(lateral.x), std::abs(lateral.y));
        // Dividing by a negative depth would mirror the point, so its larger axis is brought to 1
        // instead. A lateral of (2, -1) gives side (1, -0.5), ndc (3, -1.5) and viewport (2,
        // -0.25). A point straight behind has no side and goes below the viewport.
        glm::vec2 side = reach > 1e-6f ? lateral / reach : glm::vec2(0.0f, -1.0f);
        ndc = side * behindDistance;
    }
    // The third component is the distance along the camera's forward, not a depth-buffer value;
    // zero or less marks a point that is not in front.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    glm::vec3 viewport = WorldToViewportPoint(world);
    glm::vec2 size = pixelSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

Ray Camera::ViewportPointToRay(glm::vec3 viewport) const {
    float tanHalf = SimMath::Tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec3 view((viewport.x * 2.0f - 1.0f) * tanHalf * aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf,
                   1.0f);
    glm::quat rotation = transform().rotation();
    Ray ray;
    // view has a depth of 1, so multiplying it by nearClipPlane starts the ray on the near plane.
    // viewport.z plays no part.
    ray.origin = transform().position() + rotation * (view * nearClipPlane);
    ray.direction = glm::normalize(rotation * view);
    return ray;
}

Ray Camera::ScreenPointToRay(glm::vec3 screen) const {
    glm::vec2 size = pixelSize();
    return ViewportPointToRay({screen.x / size.x, screen.y / size.y, 0.0f});
}
