#pragma once

#include <vector>

#include "services/DuoBehavior.h"

class CharAnimator;
class CharMovement;
class Bot;
class CharacterCore;

// A character's contact handling: picking up the dropped bomb, passing it on once the pass cooldown
// has run out, bumping into bots, traps and coins.
class CharCollecter : public DuoBehavior {
public:
    Ref<SceneObject> activeBomb;  // the bomb this character carries
    float bombCounter = 0.0f;     // pass-cooldown clock: running from 0 to 1.5 s, then the ready mark -1
    bool isPlayer = false;
    bool isHitCooldown = false;  // true for 1.25 s after a hit reaction

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnCollisionBegin(const Collision& collision) override;
    void OnTriggerBegin(Collider& other) override;

    static constexpr float bombPassCooldown = 1.5f;

private:
    void PickUp(SceneObject& bombObject);
    void Pass(SceneObject& receiver);

    std::vector<Ref<SceneObject>> takenCoins;  // shrinking coins this character has counted already
    Ref<CharAnimator> animator;
    // The player's or the bot's core, whichever this character is.
    CharacterCore* character() const;

    Ref<CharMovement> movement;
    Ref<Bot> bot;
};
