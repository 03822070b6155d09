#pragma once

#include "services/DuoBehavior.h"

class CharAnimator;
class ParticleEffect;

// What the player and the bots have in common as characters of the match: the bomb status, the second
// of stun a received bomb brings (animation and stars included) and the death mark. How a character is
// held still and set going again, and how its speed returns to normal, is each kind's own.
class CharacterCore : public DuoBehavior {
public:
    bool hasBomb = false;
    bool isDead = false;

    // Holds the character still for 1 s, with the stun animation and effect.
    void Stun();
    // Takes or loses the bomb; a bomb handed over by another character stuns its receiver.
    void UpdateBombStatus(bool carrying, bool updatedByEnemy);
    // Marks the character as blown up.
    void SetDead();
    // Back to the base running speed.
    virtual void ResetSpeed() = 0;

protected:
    // Finds the animator and the stun effect on the character's object.
    void FindCharacterParts();
    // Stops the character moving on its own, or lets it move again.
    virtual void Hold(bool held) = 0;
    // What the death mark stops besides the movement steps (a bot's navigation).
    virtual void StopForGood() {}

    Ref<CharAnimator> animator;
    Ref<ParticleEffect> stunVfx;
};
