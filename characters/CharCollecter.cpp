/*
 * Turns a character's contacts into game events: solid collisions cause hit reactions and trap
 * deaths, while trigger touches collect coins, pick up a loose bomb or hand on a carried one.
 * PickUp and Pass restart bombCounter, OnFrame runs it out, and OnTriggerBegin lets a carrier pass
 * only at the ready mark. Both bomb paths also update the shared bombCarrier and report the new
 * status through CharacterCore, so player and bots are treated alike. Contacts that arrive before
 * the managers are loaded on the first frame are ignored.
 */
#include "characters/CharCollecter.h"

#include <algorithm>

#include "characters/Bomb.h"
#include "characters/Bot.h"
#include "characters/CharAnimator.h"
#include "characters/CharMovement.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/tween/TweenRunner.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "services/MatchEvents.h"
#include "services/MatchRules.h"

void CharCollecter::OnFirstFrame() {
    animator = object().Get<CharAnimator>();
    movement = object().Get<CharMovement>();
    bot = object().Get<Bot>();
    LoadManagers();
}

void CharCollecter::OnFrame() {
    // The clock reaches or passes 1.5 on one frame and turns to -1 on the next. Since -1 fails
    // both tests, it stays until a pick-up or pass writes 0. The mark is assigned, not computed,
    // so testing it with == is exact.
    if (bombCounter >= 0.0f && bombCounter < bombPassCooldown) {
        bombCounter += engine().clock.deltaTime;
    } else if (bombCounter >= bombPassCooldown) {
        bombCounter = -1.0f;
    }
}

void CharCollecter::OnCollisionBegin(const Collision& collision) {
    // Before the first frame there are no managers to call.
    if (!gameplayManager)
        return;
    SceneObject& other = *collision.object;
    if (other.tag == "Trap")
        gameplayManager->Die();
    if (isHitCooldown || other.tag != "Bot")
        return;

    if (isPlayer)
        audioManager->PlaySfx("Hit", 1.0f);
    // Both sides are flagged, so the other character's own call for this same bump returns early
    // if it comes second, and neither starts another reaction while its flag is set.
    isHitCooldown = true;
    if (animator)
        animator->SetAnimation(Animation::Hit, -1, true, false);
    auto* otherAnimator = other.Get<CharAnimator>();
    if (otherAnimator) {
        otherAnimator->SetAnimation(Animation::GetHit, -1, true, false);
        otherAnimator->SetAnimation(Animation::GetHit, -1, true, false);
    }
    Ref<CharCollecter> otherCollecter = other.Get<CharCollecter>();
    if (otherCollecter)
        otherCollecter->isHitCooldown = true;

    glm::vec3 point = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    SceneObject& burst = scene().Spawn(gameplayManager->Prefab("Hit"), point, glm::quat(1, 0, 0, 0));
    scene().Destroy(burst, 1.0f);

    // Either character may be gone when the delay ends, so the callback holds Refs and tests each
    // one before clearing its flag.
    Ref<CharCollecter> self = this;
    animManager->CallAfter(
        [self, otherCollecter] {
            if (self)
                self->isHitCooldown = false;
            if (otherCollecter)
                otherCollecter->isHitCooldown = false;
        },
        1.25f);
}

void CharCollecter::OnTriggerBegin(Collider& otherCollider) {
    if (!gameplayManager)
        return;
    SceneObject& other = otherCollider.object();

    // The body and the touch volume both meet a coin: it counts once for this character.
    std::erase_if(takenCoins, [](const Ref<SceneObject>& coin) { return !coin; });
    if (other.tag == "Coin" &&
        std::find(takenCoins.begin(), takenCoins.end(), Ref<SceneObject>(other)) == takenCoins.end()) {
        // The coin lives on through 0.3 s of shrinking and a further 0.1 s, and can begin another
        // touch in that time.
        takenCoins.push_back(other);
        Ref<SceneObject> coin = other;
        engine().tweens.Scale(other.transform, glm::vec3(0.0f), 0.3f).OnComplete([coin] {
            if (coin)
                coin->scene().Destroy(*coin, 0.1f);
        });
        if (events().on())
            events().Publish(CoinTaken{gameplayManager->CharacterName(object())});
        gameplayManager->GainCoin(other.transform.position());
    }

    if (other.tag == "Bomb" && !activeBomb && object().name != "dead") {
        Bomb* bomb = other.Get<Bomb>();
        // A bomb that already has an owner cannot be picked up here; it changes hands through
        // Pass.
        if (!bomb || bomb->owner || bomb->isExploded)
            return;
        PickUp(other);
    }

    if ((other.tag == "Player" || other.tag == "Bot") && activeBomb && bombCounter == -1.0f) {
        Pass(other);
    }
}

void CharCollecter::PickUp(SceneObject& bombObject) {
    bombCounter = 0.0f;
    bombObject.Get<Bomb>()->AttachTo(transform());
    gameplayManager->bombCarrier = object();
    if (events().on())
        events().Publish(CarrierChanged{object().name, CarrierChanged::By::Pickup});
    if (CharacterCore* self = character())
        self->UpdateBombStatus(true, false);
}

void CharCollecter::Pass(SceneObject& receiver) {
    Bomb* bomb = activeBomb->Get<Bomb>();
    if (!bomb || bomb->isExploded)
        return;
    auto* receiverCollecter = receiver.Get<CharCollecter>();
    // The receiver's clock restarts too: otherwise a receiver at the ready mark could hand the
    // bomb straight back within the same touch.
    bombCounter = 0.0f;
    if (receiverCollecter)
        receiverCollecter->bombCounter = 0.0f;
    bomb->AttachTo(receiver.transform);
    activeBomb = nullptr;
    gameplayManager->bombCarrier = receiver;
    if (events().on())
        events().Publish(CarrierChanged{gameplayManager->CharacterName(receiver), CarrierChanged::By::Pass});

    if (CharacterCore* self = character())
        self->UpdateBombStatus(false, true);
    if (auto* receiverCharacter = receiver.Get<CharacterCore>())
        receiverCharacter->UpdateBombStatus(true, true);
}

// Gives null when the object has neither part, so callers test the result.
CharacterCore* CharCollecter::character() const {
    if (movement)
        return movement.get();
    return bot.get();
}
