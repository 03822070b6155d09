#pragma once

#include <glm/glm.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

// Spins its object about its own axes at a constant rate.
class Rotate : public Component {
public:
    float speed = 1.0f;
    glm::vec3 eulerAngles{0.0f};  // degrees per second about x, y, z, before `speed`

    static void Describe(FieldTable<Rotate>& t) {
        t.Field("speed", &Rotate::speed).Field("eulerAngles", &Rotate::eulerAngles);
    }
    void OnFrame() override;
};
