#pragma once

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

// Keeps its object at another object's world position (rotation and scale stay its own).
class AttachPos : public Component {
public:
    Ref<SceneObject> attachToThis;

    static void Describe(FieldTable<AttachPos>& t) { t.Field("attachToThis", &AttachPos::attachToThis); }
    void OnFrame() override {
        if (attachToThis)
            transform().SetPosition(attachToThis->transform.position());
    }
};
