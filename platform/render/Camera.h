#pragma once

#include <glm/glm.hpp>

#include "platform/assets/Fields.h"
#include "platform/render/Ray.h"
#include "platform/scene/Component.h"

class Scene;

// A perspective view from its object along the object's forward axis, with the object's up as the
// screen's up. It draws onto the whole screen, so its aspect ratio is the screen's. The main camera is
// the one on the object tagged "MainCamera".
//
// Projections: a viewport point runs from (0, 0) at the screen's bottom-left to (1, 1) at its top-right,
// a screen point is the same in screen pixels, and both carry as z the point's depth in world units along
// the camera's forward axis. A point behind the camera (depth 0 or less) is never reported inside the
// viewport: it is placed outside it on the side of its offset from the view axis (below the screen when
// it is straight behind), with its negative depth, so whatever points at it points the right way.
class Camera : public Component {
public:
    static constexpr const char* mainTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    static void Describe(FieldTable<Camera>& t);

    // The camera on the first object tagged "MainCamera", or null.
    static Camera* Main(const Scene& scene);

    // Screen width over height.
    float aspect() const;
    // The screen size in pixels.
    glm::vec2 pixelSize() const;
    // World to view space as OpenGL expects it (the camera looking down its -Z).
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The ray from the near plane through a screen point (pixels; z is ignored).
    Ray ScreenPointToRay(glm::vec3 screen) const;
    Ray ViewportPointToRay(glm::vec3 viewport) const;
};
