#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"

class Button;
class GUIManager;
class Image;
class Input;
class SceneObject;
struct Sprite;

// The main menu's settings: a small button in the top corner that opens a card with two switches,
// sound and vibration, each stored the moment it is flipped, and a button that closes the card again (as
// a tap beside the card does). Keys and the gamepad work it too: O or the pad's start button opens and
// closes it, up and down move between its rows, and the keys that press a screen's button press the row.
class SettingsPanel {
public:
    // The gentle buzz a player feels as the vibration switch comes on.
    static inline const std::vector<int> SwitchedOnPattern = {40};

    explicit SettingsPanel(GUIManager& owner) : _ui(owner) {}

    // Finds the button and the card under the safe area and routes their clicks.
    void Bind(SceneObject* safeArea);
    // Shows or hides the settings button; hiding it closes the card too.
    void ShowButton(bool shown);
    void Open();
    void Close();
    bool isOpen() const;
    // Answers this frame's keys and gamepad on the settled menu; returns whether it took them.
    bool HandleKeys(const Input& input);
    // Flips the sound switch, and makes the output follow at once.
    void ToggleSound();
    // Flips the vibration switch; switched on, it gives a buzz to show it works.
    void ToggleVibration();

private:
    enum class Row { Sound = 0, Vibration = 1, Done = 2 };

    void Press(Row row);
    void Refresh();

    GUIManager& _ui;
    Ref<SceneObject> _button;
    Ref<SceneObject> _panel;
    Ref<Image> _soundSwitch;
    Ref<Image> _vibrationSwitch;
    Ref<SceneObject> _focus;
    std::array<Ref<SceneObject>, 3> _rows;  // by Row, what the focus frame sits behind
    Row _focused = Row::Sound;
    std::shared_ptr<Sprite> _switchOnSprite;
    std::shared_ptr<Sprite> _switchOffSprite;
};
