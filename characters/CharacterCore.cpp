/*
 * Puts the stun, the bomb status and the death mark of a character into effect through the hooks
 * Hold, ResetSpeed and StopForGood, which each kind fills in. FindCharacterParts collects the
 * optional animator and stun effect; until it has run, the other methods skip those visuals but
 * still change the state. UpdateBombStatus can lead into Stun, which ends itself through a delayed
 * callback.
 */
#include "characters/CharacterCore.h"

#include "characters/CharAnimator.h"
#include "platform/render/ParticleEffect.h"
#include "services/AnimationManager.h"
#include "services/TransformExtensions.h"

void CharacterCore::FindCharacterParts() {
    animator = object().Get<CharAnimator>();
    auto stunObjects = TransformExtensions::FindObjectsWithTag(transform(), "StunVfx");
    if (!stunObjects.empty())
        stunVfx = stunObjects.front()->Get<ParticleEffect>();
}

void CharacterCore::Stun() {
    Hold(true);
    if (animator)
        animator->SetAnimation(Animation::Stun, -1, true, false);
    if (stunVfx)
        stunVfx->Play();
    // The callback runs a second later, so it holds a Ref and tests it instead of relying on a
    // bare this.
    Ref<CharacterCore> self = this;
    animManager->CallAfter(
        [self] {
            if (!self)
                return;
            self->Hold(false);
            if (self->stunVfx)
                self->stunVfx->Stop();
            if (self->animator)
                self->animator->SetAnimation(Animation::Idle, -1, true, true);
        },
        1.0f);
}

void CharacterCore::UpdateBombStatus(bool carrying, bool updatedByEnemy) {
    hasBomb = carrying;
    if (!carrying)
        ResetSpeed();
    if (carrying && updatedByEnemy)
        Stun();
}

void CharacterCore::SetDead() {
    object().name = "dead";
    isDead = true;
    StopForGood();
    if (animator)
        animator->SetAnimation(Animation::Idle, -1, true, false);
}
