#include "characters/BombIndicators.h"

#include <algorithm>
#include <cmath>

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

Rect Placed(const Rect& extent, glm::vec2 at) {
    return Rect{at.x + extent.x, at.y + extent.y, extent.width, extent.height};
}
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

bool BombIndicators::CoversALabel(const Rect& area) {
    for (const Ref<UiRect>& label : avoid) {
        if (label && label->object().activeInHierarchy() && area.Overlaps(label->screenRect()))
            return true;
    }
    return false;
}

glm::vec2 BombIndicators::KeepInside(glm::vec2 at, const Rect& extent, const Rect& bounds) {
    auto axis = [](float p, float low, float high, float lowBound, float highBound) {
        float least = lowBound - low;
        float most = highBound - high;
        return least > most ? (least + most) * 0.5f : std::clamp(p, least, most);
    };
    return {axis(at.x, extent.x, extent.xMax(), bounds.x, bounds.xMax()),
            axis(at.y, extent.y, extent.yMax(), bounds.y, bounds.yMax())};
}

glm::vec2 BombIndicators::BadgePlace(glm::vec2 bomb) {
    Rect extent = BadgeExtent();
    Rect safe = engine().display.safeArea();
    glm::vec2 above = KeepInside(bomb + glm::vec2(0.0f, 50.0f), extent, safe);
    if (!CoversALabel(Placed(extent, above)))
        return above;
    glm::vec2 below = KeepInside(bomb - glm::vec2(0.0f, 50.0f), extent, safe);
    if (!CoversALabel(Placed(extent, below)))
        return below;
    // Near the top edge both places can meet a label: the badge then sits just beneath the labels it
    // meets, one after another, as they hang one under another.
    glm::vec2 at = above;
    for (std::size_t pass = 0; pass <= avoid.size(); ++pass) {
        bool moved = false;
        for (const Ref<UiRect>& label : avoid) {
            if (!label || !label->object().activeInHierarchy())
                continue;
            Rect covered = label->screenRect();
            if (Placed(extent, at).Overlaps(covered)) {
                at.y = covered.y - labelGap - extent.yMax();
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    return KeepInside(at, extent, safe);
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
    glm::vec2 tip = KeepInside(glm::vec2(s), arrow, safe);
    for (const Ref<UiRect>& label : avoid) {
        if (label && label->object().activeInHierarchy() && Placed(arrow, tip).Overlaps(label->screenRect()))
            tip.y = label->screenRect().y - pointerMargin;
    }
    glm::vec3 pointerPosition(KeepInside(tip, arrow, safe), 0.0f);
    pointer->transform().SetPosition(pointerPosition);
    glm::vec2 badge = BadgePlace(glm::vec2(s));
    counter->transform().SetPosition({badge.x, badge.y, s.z});

    glm::vec3 difference = s - pointerPosition;
    if (glm::length(difference) <= 0.0f)
        return;
    glm::vec3 d = glm::normalize(difference);
    float alpha = std::acos(std::clamp(d.y, -1.0f, 1.0f)) * 57.29578f;
    float sigma = glm::cross(d, glm::vec3(0, 1, 0)).z >= 0.0f ? 1.0f : -1.0f;
    glm::vec3 angles = ToEulerDegrees(pointer->transform().localRotation());
    pointer->transform().SetLocalRotation(EulerDegrees({angles.x, angles.y, -alpha * sigma}));
}
