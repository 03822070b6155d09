#pragma once

#include <glm/glm.hpp>
#include <string>

#include "services/DuoBehavior.h"
#include "services/SceneState.h"

class SceneObject;
class Template;
class UiRect;

// The match as the characters and the level bookkeeping see it: its state, who plays and who carries
// the bomb, the templates of a match by key, and what they report (a pick-up or pass through
// bombCarrier, a kill, a death, a coin). The gameplay manager implements it.
class MatchRules : public DuoBehavior {
public:
    int bombExplosionTime = 10;  // seconds from the first pick-up of a bomb to its explosion
    Ref<SceneObject> player;     // the "RagdollDummy" of the player's copy
    Ref<SceneObject> bombCarrier;
    Ref<SceneObject> activeBombZone;

    virtual SceneState state() const = 0;
    // The match template loaded under `key` ("Player", "Hit", "BombZone", "fPrefab", "Bomb").
    virtual const Template& Prefab(const std::string& key) const = 0;
    // The name the level gave a character, which outlasts the death mark "dead".
    virtual std::string CharacterName(const SceneObject& character) const = 0;

    // Builds real level `level` (1 to 5).
    virtual void SetupGame(int level) = 0;
    // Credits the match's coins and destroys the level and the player's copy.
    virtual void EndSession() = 0;
    // Credits `coins`, what the result button pressed offered, in place of the match's own count, and
    // destroys the level and the player's copy.
    virtual void EndSession(int coins) = 0;
    // Rebuilds the navigation surface so that moved scenery counts.
    virtual void UpdateNavmesh() = 0;
    // Starts the match from the main menu.
    virtual void StartGame() = 0;
    // Dresses the player's character on the main menu in look `look` (an index into Looks()) and turns it
    // to show it off, while the wardrobe is open, with no bot in that look meanwhile; -1 ends the show,
    // dresses everyone back as before and takes the camera back to the menu's view.
    virtual void ShowLook(int look) = 0;
    // Brings the camera close, while a look is shown, to frame the player's character large in `frame`
    // (a rectangle of the interface); an empty frame takes it back to the menu's view.
    virtual void FrameShownLook(Ref<UiRect> frame) = 0;
    // Whether the camera frames a shown look, or is still on its way back to the menu's view.
    virtual bool LookFramed() const = 0;
    // The bomb went off; its victims have been killed.
    virtual void BombExploded() = 0;
    // Takes a blown-up character out of play.
    virtual void Kill(SceneObject& character) = 0;
    // The player is out.
    virtual void Die() = 0;
    // A character took the coin at `pos`.
    virtual void GainCoin(glm::vec3 pos) = 0;
    virtual void CamShake(float shakePower, float shakeDuration, float shakeSpeed) = 0;
};
