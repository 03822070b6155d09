#pragma once

#include "platform/scene/Component.h"

// Turns its object's front (a label or a flat sprite) to the main camera every frame.
class FaceCamera : public Component {
public:
    void OnFrame() override;

private:
    Ref<SceneObject> mainCamera;
};
