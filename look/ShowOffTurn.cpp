#include "look/ShowOffTurn.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {
// The figure faces +z and the menu's camera looks on from -z: half a turn shows its front.
constexpr float frontDegrees = 180.0f;
}  // namespace

void ShowOffTurn::Begin() {
    if (!_turning)
        _standing = transform().localRotation();
    _turning = true;
    _degrees = frontDegrees;
    Show();
}

void ShowOffTurn::End() {
    if (!_turning)
        return;
    _turning = false;
    transform().SetLocalRotation(_standing);
}

void ShowOffTurn::OnFrame() {
    if (!_turning)
        return;
    _degrees += degreesPerSecond * engine().clock.unscaledDeltaTime;
    if (_degrees >= 360.0f)
        _degrees -= 360.0f;
    Show();
}

void ShowOffTurn::Show() {
    transform().SetLocalRotation(_standing *
                                 glm::angleAxis(glm::radians(_degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}
