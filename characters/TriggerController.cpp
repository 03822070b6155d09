/*
 * Runs a press as a timed cycle guarded by isTriggered. OnFirstFrame records the resting position
 * and colour, OnTriggerBegin plays the press and schedules Return, and Return tweens back to the
 * recorded values. The flag clears only when the object has arrived back, so contacts in between
 * are ignored.
 */
#include "characters/TriggerController.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/ColorTweens.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "services/MatchRules.h"

void TriggerController::OnFirstFrame() {
    if (myTriggered)
        restartPos = myTriggered->transform.localPosition();
    if (myTrigger) {
        if (auto* renderer = myTrigger->Get<MeshRenderer>())
            restartColor = renderer->material().color();
    }
    LoadManagers();
}

void TriggerController::OnTriggerBegin(Collider& otherCollider) {
    SceneObject& other = otherCollider.object();
    if ((other.tag != "Player" && other.tag != "Bot") || isTriggered || !gameplayManager)
        return;
    if (!myTrigger || !myTriggered)
        return;
    // Set before any tween starts, so a second character touching the plate cannot start an
    // overlapping cycle.
    isTriggered = true;
    if (other.tag == "Player")
        audioManager->PlaySfx("TriggerClick", 1.0f);

    TweenRunner& tweens = engine().tweens;
    tweens.MoveY(myTrigger->transform, 0.115f, animDur);
    if (auto* renderer = myTrigger->Get<MeshRenderer>())
        TweenMaterialColor(tweens, *renderer, Color{0, 1, 0, 1}, animDur);

    glm::vec3 current = myTriggered->transform.localPosition();
    glm::vec3 target = destination;
    // Fills each 0 component from the present position: destination (0, 2, 0) with the object at
    // (5, 1, 3) gives the target (5, 2, 3). A target coordinate of exactly 0 therefore cannot be
    // asked for.
    for (int i = 0; i < 3; ++i) {
        if (target[i] == 0.0f)
            target[i] = current[i];
    }
    Ref<MatchRules> gameplay = gameplayManager;
    tweens.LocalMove(myTriggered->transform, target, animDur).OnComplete([gameplay] {
        if (gameplay)
            gameplay->UpdateNavmesh();
    });
    // The 3 s count from the press, not from the arrival; with the 0.3 s way back, the plate can
    // be pressed again after about 3.3 s.
    Ref<TriggerController> self = this;
    animManager->CallAfter(
        [self] {
            if (self)
                self->Return();
        },
        triggerCooldown);
}

void TriggerController::Return() {
    if (!myTrigger || !myTriggered)
        return;
    TweenRunner& tweens = engine().tweens;
    tweens.MoveY(myTrigger->transform, 0.2f, animDur);
    if (auto* renderer = myTrigger->Get<MeshRenderer>())
        TweenMaterialColor(tweens, *renderer, restartColor, animDur);
    Ref<TriggerController> self = this;
    tweens.LocalMove(myTriggered->transform, restartPos, animDur).OnComplete([self] {
        if (!self)
            return;
        self->isTriggered = false;
        if (self->gameplayManager)
            self->gameplayManager->UpdateNavmesh();
    });
}
