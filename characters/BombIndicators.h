#pragma once

#include <glm/glm.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

#include "platform/ui/UiRect.h"
class Text;
class Camera;

// The on-screen bomb pointer: an arrow at the screen edge while the bomb is off-screen, and the
// countdown label hovering above it while it is on-screen.
class BombIndicators : public Component {
public:
    Ref<SceneObject> targetBomb;
    Ref<UiRect> pointer;  // the arrow; points up at rotation 0
    Ref<UiRect> counter;  // holds the countdown label
    Ref<UiRect> avoid;    // a label the countdown must not cover; it hangs under the bomb instead
    Ref<Text> counterText;

    static void Describe(FieldTable<BombIndicators>& t) {
        t.Field("pointer", &BombIndicators::pointer)
            .Field("counter", &BombIndicators::counter)
            .Field("avoid", &BombIndicators::avoid);
    }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    glm::vec3 targetPos{0.0f};
    int screenSizeX = 0;
    int screenSizeY = 0;
    Ref<Camera> mainCam;
};
