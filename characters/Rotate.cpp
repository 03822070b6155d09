/*
 * Scales each step by the frame time, so the turning rate is independent of the frame rate.
 */
#include "characters/Rotate.h"

#include "platform/engine/Engine.h"

void Rotate::OnFrame() {
    glm::vec3 step = eulerAngles * speed * engine().clock.deltaTime;
    transform().SetLocalRotation(transform().localRotation() * EulerDegrees(step));
}
