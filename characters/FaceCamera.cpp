/*
 * Aims the object at the camera tagged MainCamera, then turns it about.
 */
#include "characters/FaceCamera.h"

#include "math/SimRotation.h"
#include "platform/scene/Scene.h"

void FaceCamera::OnFrame() {
    if (!mainCamera)
        mainCamera = scene().FindTagged("MainCamera");
    if (!mainCamera)
        return;
    transform().LookAt(mainCamera->transform.position());
    // The half turn shows the camera the side LookAt left facing away.
    transform().SetRotation(transform().rotation() *
                            SimMath::AngleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
}
