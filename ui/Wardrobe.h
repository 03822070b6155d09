#pragma once

#include "platform/scene/Ref.h"

class GUIManager;
class Image;
class Input;
class SceneObject;
class Text;
class UiRect;

// The main menu's wardrobe: a button under the coin counter that opens a card low on the screen, where the
// player browses the looks while the character above wears and turns in the one browsed. The card names
// the look and its state (worn, owned or its price) and has one button: "WEAR" for an owned look, its
// price for one not owned (buying wears it), greyed with the coins missing when the stored ones do not
// reach. It opens only on the settled menu, with neither the settings nor the how-to-play card up, and
// whatever closes it never starts a match. Keys and the gamepad work it: L or the pad's Y opens and closes
// it, left and right browse, Enter, Space or A buys or wears, and Escape or the pad's B closes it. While it
// is open the camera frames the character large in the stage, the free space above the card.
class Wardrobe {
public:
    explicit Wardrobe(GUIManager& owner) : _ui(owner) {}

    // Finds the button and the card under the safe area and routes their clicks.
    void Bind(SceneObject* safeArea);
    // Shows or hides the wardrobe button; hiding it closes the card too.
    void ShowButton(bool shown);
    // Opens the card on the worn look, when the menu waits for its start and nothing else is up.
    void Open();
    // Closes the card and dresses the character back in the worn look; the camera eases back to the menu's
    // view.
    void Close();
    bool isOpen() const;
    // Answers this frame's keys and gamepad on the menu; returns whether it took them.
    bool HandleKeys(Input& input);
    // Browses to the next look (`step` 1) or the previous one (-1), round the end.
    void Browse(int step);
    // Presses the card's button: wears the browsed look when owned, else buys it when the coins reach.
    void Act();
    // The look the card shows, an index into Looks().
    int browsed() const { return _browsed; }

private:
    void Refresh();

    GUIManager& _ui;
    Ref<SceneObject> _button;
    Ref<SceneObject> _panel;
    Ref<UiRect> _stage;
    Ref<Text> _name;
    Ref<Text> _status;
    Ref<SceneObject> _statusCoin;
    Ref<SceneObject> _action;
    Ref<Text> _actionText;
    Ref<SceneObject> _actionCoin;
    int _browsed = 0;
};
