#pragma once

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/util/Color.h"

// Scene data for the engine's render settings: when its object is created it writes its fog, sky and
// light into them. The last one created wins, as the settings are shared by the whole scene.
class SkyAndFog : public Component {
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color skyBottomColor{0.85f, 0.9f, 1.0f, 1.0f};
    Color skyTopColor{0.35f, 0.55f, 0.9f, 1.0f};
    Color ambientLight{0.45f, 0.47f, 0.52f, 1.0f};
    Color sunColor{1.0f, 0.96f, 0.9f, 1.0f};
    glm::vec3 sunDirection{-0.35f, -0.85f, 0.4f};

    static void Describe(FieldTable<SkyAndFog>& t);
    void OnCreate() override;
};
