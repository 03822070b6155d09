/*
 * Scales the zone with a single linear tween and lets that tween's update callback drive the
 * colours, so flashing and growth share one clock. Each colour stage starts once and takes over
 * the colorTween handle from the stage before.
 */
#include "characters/BombZoneController.h"

#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/ColorTweens.h"

void BombZoneController::ZoneStart(float bombDuration, float radius) {
    Ref<BombZoneController> self = this;
    growth = engine().tweens.Scale(transform(), radius, bombDuration).From(glm::vec3(0.1f));
    // The callback can outlive this component, so it checks its reference before use.
    growth.SetEase(Ease::Linear).OnUpdate([self] {
        if (self)
            self->ColorSteps(self->growth.ElapsedPercentage(true));
    });
}

void BombZoneController::ColorSteps(float p) {
    if (!mySprite)
        mySprite = object().FindInDescendants<SpriteRenderer>();
    if (!mySprite)
        return;
    TweenRunner& tweens = engine().tweens;
    const Color red{1, 0, 0, 1};
    // With a 10 s fuse the stages start at 5.5, 7.5 and 9.75 s. The step flags keep later updates
    // from starting the same tween again.
    if (p >= 0.55f && p < 0.75f && !step1) {
        step1 = true;
        colorTween =
            TweenColor(tweens, *mySprite, red, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    } else if (p >= 0.75f && p < 0.975f && !step2) {
        step2 = true;
        colorTween.Kill();
        // The killed tween leaves the sprite somewhere between its colours; starting from white
        // gives the faster flash its full range.
        mySprite->color = Color::White();
        colorTween =
            TweenColor(tweens, *mySprite, red, 0.125f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    } else if (p >= 0.975f && !step3) {
        step3 = true;
        colorTween.Kill();
        colorTween = TweenColor(tweens, *mySprite, red, 0.05f).SetEase(Ease::Linear);
    }
}
