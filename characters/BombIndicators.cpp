/*
 * Turns the bomb's world position into screen coordinates each frame and uses them to place, show
 * and turn an arrow and a countdown badge. One projection decides which of the two is visible; the
 * other gives the pixel position for both and the arrow's direction. The camera and the label are
 * looked up once at start, while targetBomb is set from outside, and until it is set the frame
 * method does nothing.
 */
#include "characters/BombIndicators.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

void BombIndicators::OnCreate() {
    // The match core writes the label before this overlay's first frame, so it is found at creation.
    if (counter)
        counterText = counter->object().FindInDescendants<Text>();
}

void BombIndicators::OnFirstFrame() {
    screenSizeX = engine().display.width();
    screenSizeY = engine().display.height();
    if (SceneObject* camera = scene().FindTagged("MainCamera"))
        mainCam = camera->Get<Camera>();
    if (counter)
        counterText = counter->object().FindInDescendants<Text>();
}

void BombIndicators::OnFrame() {
    // The pointer and the badge are drawn and never read.
    if (!engine().pictures || !targetBomb || !mainCam || !pointer || !counter)
        return;
    targetPos = targetBomb->transform.position();
    glm::vec3 viewport = mainCam->WorldToViewportPoint(targetPos);
    TweenRunner& tweens = engine().tweens;
    bool onScreen = viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
    // Hiding takes no time and showing is eased over 0.5 s, so the arrow and the badge swap
    // without both being seen shrinking.
    tweens.Scale(pointer->transform(), onScreen ? 0.0f : 0.75f, onScreen ? 0.0f : 0.5f);
    tweens.Scale(counter->transform(), onScreen ? 1.0f : 0.0f, onScreen ? 0.5f : 0.0f);

    glm::vec3 s = mainCam->WorldToScreenPoint(targetPos);
    // The arrow stays 22 pixels inside the screen: on a 1080-wide screen a bomb at x 1300 puts it
    // at 1058.
    glm::vec3 pointerPosition(std::clamp(s.x, 22.0f, static_cast<float>(screenSizeX) - 22.0f),
                              std::clamp(s.y, 22.0f, static_cast<float>(screenSizeY) - 22.0f), 0.0f);
    pointer->transform().SetPosition(pointerPosition);
    counter->transform().SetPosition({s.x, s.y + 50.0f, s.z});
    // The label is the badge's extent: it sits raised inside the holder.
    UiRect* badge = counterText && counterText->rect() ? counterText->rect() : counter.get();
    // Tested after the badge has been put 50 above the bomb, since the overlap depends on that
    // placement.
    if (avoid && badge->screenRect().Overlaps(avoid->screenRect()))
        counter->transform().SetPosition({s.x, s.y - 50.0f, s.z});

    glm::vec3 difference = s - pointerPosition;
    // A zero vector has no direction, and normalizing it would divide by zero.
    if (glm::length(difference) <= 0.0f)
        return;
    glm::vec3 d = glm::normalize(difference);
    float alpha = std::acos(std::clamp(d.y, -1.0f, 1.0f)) * 57.29578f;
    // The arccosine gives only the angle from straight up, so the cross product's z supplies the
    // side. For d = (1, 0, 0) alpha is 90 and sigma 1, and the rotation of -90 turns the arrow
    // clockwise to point right.
    float sigma = glm::cross(d, glm::vec3(0, 1, 0)).z >= 0.0f ? 1.0f : -1.0f;
    glm::vec3 angles = ToEulerDegrees(pointer->transform().localRotation());
    pointer->transform().SetLocalRotation(EulerDegrees({angles.x, angles.y, -alpha * sigma}));
}
