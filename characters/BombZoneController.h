#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/TweenRunner.h"
#include "platform/util/Color.h"

class SpriteRenderer;

// The ground zone under the carrier: grows to the blast radius over the fuse time and flashes red,
// faster and faster, towards the end.
class BombZoneController : public Component {
public:
    // Starts the growth over `bombDuration` seconds to scale `radius`, with its colour steps.
    void ZoneStart(float bombDuration, float radius);

private:
    void ColorSteps(float progress);

    Ref<SpriteRenderer> mySprite;
    bool step1 = false;
    bool step2 = false;
    bool step3 = false;
    ValueTweenHandle<Color> colorTween;
    ValueTweenHandle<glm::vec3> growth;
};
