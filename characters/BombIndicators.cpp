#include "characters/BombIndicators.h"

#include <algorithm>
#include <cmath>

#include "characters/ScreenFit.h"
#include "math/SimMath.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {
// How far the arrow's centre stays from the safe area's edges and from the labels it must not cover.
constexpr float pointerMargin = 22.0f;
// Room left between a pushed badge and the label it clears.
constexpr float labelGap = 2.0f;
}  // namespace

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

Rect BombIndicators::BadgeExtent() {
    if (!counter)
        return Rect{};
    // Measured from the layout rather than the screen, so a badge still growing in is placed at its full
    // size, and one pulsing with the countdown at the size it has now.
    Canvas* canvas = counter->object().FindInAncestors<Canvas>();
    float unit = (canvas ? canvas->scale() : 1.0f) * std::max(1.0f, counter->transform().localScale().x);
    UiRect* label = counterText && counterText->rect() ? counterText->rect() : counter.get();
    Rect local = label->rect();
    glm::vec2 offset =
        label == counter.get() ? glm::vec2(0.0f) : glm::vec2(label->transform().localPosition());
    return Rect{(local.x + offset.x) * unit, (local.y + offset.y) * unit, local.width * unit,
                local.height * unit};
}

glm::vec2 BombIndicators::BadgePlace(glm::vec2 bomb) {
    Rect extent = BadgeExtent();
    Rect safe = engine().display.safeArea();
    glm::vec2 above = ScreenFit::KeepInside(bomb + glm::vec2(0.0f, 50.0f), extent, safe);
    if (!ScreenFit::CoversALabel(ScreenFit::Placed(extent, above), avoid))
        return above;
    glm::vec2 below = ScreenFit::KeepInside(bomb - glm::vec2(0.0f, 50.0f), extent, safe);
    if (!ScreenFit::CoversALabel(ScreenFit::Placed(extent, below), avoid))
        return below;
    // Near the top edge both places can meet a label: the badge then sits just beneath it.
    return ScreenFit::KeepInside(ScreenFit::Beneath(above, extent, avoid, labelGap), extent, safe);
}

void BombIndicators::OnFrame() {
    // The pointer and the badge are drawn and never read.
    if (!engine().pictures || !targetBomb || !mainCam || !pointer || !counter)
        return;
    targetPos = targetBomb->transform.position();
    glm::vec3 viewport = mainCam->WorldToViewportPoint(targetPos);
    TweenRunner& tweens = engine().tweens;
    bool onScreen = viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
    tweens.Scale(pointer->transform(), onScreen ? 0.0f : 0.75f, onScreen ? 0.0f : 0.5f);
    tweens.Scale(counter->transform(), onScreen ? 1.0f : 0.0f, onScreen ? 0.5f : 0.0f);

    glm::vec3 s = mainCam->WorldToScreenPoint(targetPos);
    Rect arrow{-pointerMargin, -pointerMargin, 2.0f * pointerMargin, 2.0f * pointerMargin};
    Rect safe = engine().display.safeArea();
    glm::vec2 tip = ScreenFit::KeepInside(glm::vec2(s), arrow, safe);
    tip = ScreenFit::KeepInside(ScreenFit::Beneath(tip, arrow, avoid, 0.0f), arrow, safe);
    glm::vec3 pointerPosition(tip, 0.0f);
    pointer->transform().SetPosition(pointerPosition);
    glm::vec2 badge = BadgePlace(glm::vec2(s));
    counter->transform().SetPosition({badge.x, badge.y, s.z});

    glm::vec3 difference = s - pointerPosition;
    if (glm::length(difference) <= 0.0f)
        return;
    glm::vec3 d = glm::normalize(difference);
    float alpha = SimMath::Acos(std::clamp(d.y, -1.0f, 1.0f)) * 57.29578f;
    float sigma = glm::cross(d, glm::vec3(0, 1, 0)).z >= 0.0f ? 1.0f : -1.0f;
    glm::vec3 angles = ToEulerDegrees(pointer->transform().localRotation());
    pointer->transform().SetLocalRotation(EulerDegrees({angles.x, angles.y, -alpha * sigma}));
}
