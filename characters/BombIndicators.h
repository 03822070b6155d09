#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiRect.h"

class Text;
class Camera;

// The on-screen bomb pointer: an arrow at the screen edge while the bomb is off-screen, and the
// countdown label hovering above it while it is on-screen. Both are kept whole inside the safe area and
// off the labels they must not cover, pushed aside rather than hidden.
class BombIndicators : public Component {
public:
    Ref<SceneObject> targetBomb;
    Ref<UiRect> pointer;             // the arrow; points up at rotation 0
    Ref<UiRect> counter;             // holds the countdown label
    std::vector<Ref<UiRect>> avoid;  // labels neither may cover, such as the coin counter
    Ref<Text> counterText;

    static void Describe(FieldTable<BombIndicators>& t) {
        t.Field("pointer", &BombIndicators::pointer)
            .Field("counter", &BombIndicators::counter)
            .Field("avoid", &BombIndicators::avoid);
    }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Where the badge's holder goes for a bomb at screen point `bomb`: 50 pixels above it, or below it
    // when that covers a label, moved inside the safe area and below any label it still covers.
    glm::vec2 BadgePlace(glm::vec2 bomb);
    // The badge's full-size extent around its holder's position, in screen pixels.
    Rect BadgeExtent();

private:
    glm::vec3 targetPos{0.0f};
    int screenSizeX = 0;
    int screenSizeY = 0;
    Ref<Camera> mainCam;
};
