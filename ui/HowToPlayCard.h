#pragma once

#include "platform/scene/Ref.h"

class Engine;
class GUIManager;
class Input;
class SceneObject;

// The how-to-play card over the first main menu a player sees: three short lines with pictures (drag to
// move, touch someone to pass the bomb, don't fall off). A tap anywhere, a key or the gamepad puts it
// away without starting a match, and it never comes back (that is stored). Only a game that a person
// plays offers it: the app says so when the player's own hands drive the input, so autoplayed, scripted
// and headless runs start their matches with their first tap as they always have.
class HowToPlayCard {
public:
    explicit HowToPlayCard(GUIManager& owner) : _ui(owner) {}

    // Lets this game show the card; called by the app for a run a person plays, before the menu settles.
    static void Offer(Engine& engine);
    // Whether the game was offered the card.
    static bool Offered(Engine& engine);

    // Finds the card under the safe area and routes its tap.
    void Bind(SceneObject* safeArea);
    // Shows the card when it is offered and has never been put away.
    void ShowIfDue();
    // Whether the card is up.
    bool shown() const;
    // Puts the card away for good when a key or the gamepad answers it; returns whether it did.
    bool HandleKeys(const Input& input);
    // Puts the card away for good.
    void Dismiss();

private:
    GUIManager& _ui;
    Ref<SceneObject> _card;
};
