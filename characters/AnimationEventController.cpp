/*
 * Turns foot events of a character's animations into step sounds and footprints. The first frame
 * looks up the managers and the owning character, and each foot event then uses them, sounding
 * only for the player.
 */
#include "characters/AnimationEventController.h"

#include "characters/CharCollecter.h"
#include "platform/anim/CharacterClips.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "services/AudioManager.h"
#include "services/MatchRules.h"

void AnimationEventController::OnFirstFrame() {
    LoadManagers();
    ownerOfThis = object().FindInAncestors<CharCollecter>();
}

void AnimationEventController::OnAnimationEvent(const AnimationEvent& event) {
    if (event.name == CharacterClips::footEvent)
        FeetTouch(event.intParameter);
}

void AnimationEventController::FeetTouch(int lOrR) {
    if (!gameplayManager)
        return;
    bool left = lOrR == 1;
    if (ownerOfThis && ownerOfThis->isPlayer)
        audioManager->PlaySfx(left ? "LeftF" : "RightF", 1.0f);
    // A footprint is there only to be seen: a run that makes no picture leaves it out.
    const Ref<SceneObject>& foot = left ? leftF : rightF;
    // Checked after the sound, so a run without pictures still plays the player's steps.
    if (!foot || !engine().pictures)
        return;
    SceneObject& print =
        scene().Spawn(gameplayManager->Prefab("fPrefab"), foot->transform.position(), glm::quat(1, 0, 0, 0));
    // Each print is removed after 3 seconds, which keeps their number bounded during a long run.
    scene().Destroy(print, 3.0f);
}
