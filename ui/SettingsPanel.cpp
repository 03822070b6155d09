/*
 * Runs the settings card: opens and closes it, flips the stored sound and vibration preferences,
 * and redraws the switches and the focus frame. Clicks and keys end in the same Open, Close and
 * Toggle methods. The switch states are not kept here; Refresh reads them from PlayerPreferences
 * each time, so it has to follow every change to a preference or to the focused row. Bind comes
 * first, as it finds the widgets the rest relies on.
 */
#include "ui/SettingsPanel.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "progression/PlayerPreferences.h"
#include "services/AudioManager.h"
#include "services/ResourceLoader.h"
#include "ui/CanvasLookup.h"
#include "ui/GUIManager.h"

using canvas::ChildOf;
using canvas::RequireSprite;

void SettingsPanel::Bind(SceneObject* safeArea) {
    _switchOnSprite = RequireSprite(_ui.engine().assets, "Canvas/switchOn");
    _switchOffSprite = RequireSprite(_ui.engine().assets, "Canvas/switchOff");
    _button = ChildOf(safeArea, "SettingsButton");
    _panel = ChildOf(safeArea, "SettingsPanel");
    SceneObject* card = ChildOf(_panel.get(), "Card");
    _focus = ChildOf(card, "Focus");
    // The order must match the Row enum, because Refresh uses the focused row as an index into
    // this array.
    _rows = {ChildOf(card, "SoundSwitch"), ChildOf(card, "VibrationSwitch"), ChildOf(card, "DoneButton")};
    _soundSwitch = _rows[0] ? _rows[0]->Get<Image>() : nullptr;
    _vibrationSwitch = _rows[1] ? _rows[1]->Get<Image>() : nullptr;

    Ref<GUIManager> self = &_ui;
    // The listener reaches the panel through the owner at the time of the click, so it does
    // nothing once the owner is gone.
    auto listen = [self](SceneObject* target, void (SettingsPanel::*action)()) {
        Button* button = target ? target->Get<Button>() : nullptr;
        if (button)
            button->onClick.AddListener([self, action] {
                if (self)
                    (self->settings().*action)();
            });
    };
    listen(_button.get(), &SettingsPanel::Open);
    listen(ChildOf(_panel.get(), "Blocker"), &SettingsPanel::Close);
    listen(_rows[0].get(), &SettingsPanel::ToggleSound);
    listen(_rows[1].get(), &SettingsPanel::ToggleVibration);
    listen(_rows[2].get(), &SettingsPanel::Close);
}

void SettingsPanel::ShowButton(bool shown) {
    if (!shown)
        Close();
    // Changes the button only when its state differs, so repeated calls with the same value have
    // no effect on it.
    if (_button && _button->activeSelf() != shown)
        _button->SetActive(shown);
}

void SettingsPanel::Open() {
    // Opening an open card does nothing, so the focused row is not reset under the player.
    if (!_panel || _panel->activeSelf())
        return;
    _panel->SetActive(true);
    _focused = Row::Sound;
    // The focus frame is for keys and the gamepad; a finger needs none until a key is used.
    if (_focus)
        _focus->SetActive(false);
    Refresh();
    _ui.FollowSoundSwitch();
    _ui.audioManager->PlaySfx("Button", 1.0f);
}

void SettingsPanel::Close() {
    // The owner is told the card was answered only if it was really open; ShowButton(false) may
    // call this with the card already closed.
    if (_panel && _panel->activeSelf()) {
        _panel->SetActive(false);
        _ui.CardAnswered();
    }
}

bool SettingsPanel::isOpen() const {
    return _panel && _panel->activeSelf();
}

bool SettingsPanel::HandleKeys(const Input& input) {
    bool toggle = input.KeyPressed(Key::O) || input.KeyPressed(Key::PadStart);
    if (!isOpen()) {
        // The keys can open the card only while the settings button is on show.
        if (toggle && _button && _button->activeSelf()) {
            Open();
            // Open hides the frame, so it is shown again here because a key opened the card.
            if (_focus)
                _focus->SetActive(true);
        }
        // True only if the toggle has just opened the card; otherwise the keys are left for the
        // caller.
        return isOpen();
    }
    // Checked first, so a toggle wins over a move or press in the same frame.
    if (toggle) {
        Close();
        return true;
    }
    bool up = input.KeyPressed(Key::Up) || input.KeyPressed(Key::W) || input.KeyPressed(Key::PadUp);
    bool down = input.KeyPressed(Key::Down) || input.KeyPressed(Key::S) || input.KeyPressed(Key::PadDown);
    bool press = input.KeyPressed(Key::Enter) || input.KeyPressed(Key::Space) || input.KeyPressed(Key::PadA);
    if (up || down || press) {
        // A press wins over a move, and up wins over down. Adding 2 modulo 3 steps up one row
        // without going negative: Sound (0) goes to Done (2), and down from Done gives 3 % 3 = 0,
        // Sound again.
        if (press)
            Press(_focused);
        else
            _focused = static_cast<Row>((static_cast<int>(_focused) + (up ? 2 : 1)) % 3);
        // Pressing Done has just closed the card, so the frame is shown only if it is still open.
        if (_focus && isOpen())
            _focus->SetActive(true);
        Refresh();
    }
    // Whatever came in while the card is up is the card's: nothing reaches the menu behind it.
    return true;
}

void SettingsPanel::Press(Row row) {
    switch (row) {
        case Row::Sound:
            ToggleSound();
            break;
        case Row::Vibration:
            ToggleVibration();
            break;
        case Row::Done:
            Close();
            break;
    }
}

void SettingsPanel::ToggleSound() {
    PlayerPreferences& prefs = PlayerPreferences::Of(_ui.engine());
    prefs.SetSoundOn(!prefs.soundOn());
    // The output follows the stored value before the click sound is played, so the click is played
    // under the new setting.
    _ui.FollowSoundSwitch();
    _ui.audioManager->PlaySfx("Button", 1.0f);
    Refresh();
}

void SettingsPanel::ToggleVibration() {
    PlayerPreferences& prefs = PlayerPreferences::Of(_ui.engine());
    prefs.SetVibrationOn(!prefs.vibrationOn());
    // Reads the preference after the flip, so the buzz comes only on switching on.
    if (prefs.vibrationOn())
        _ui.engine().haptics->Vibrate(SwitchedOnPattern);
    _ui.FollowSoundSwitch();
    _ui.audioManager->PlaySfx("Button", 1.0f);
    Refresh();
}

void SettingsPanel::Refresh() {
    PlayerPreferences& prefs = PlayerPreferences::Of(_ui.engine());
    auto face = [&](bool on) { return on ? _switchOnSprite : _switchOffSprite; };
    if (_soundSwitch)
        _soundSwitch->sprite = face(prefs.soundOn());
    if (_vibrationSwitch)
        _vibrationSwitch->sprite = face(prefs.vibrationOn());
    // The focus frame sits behind the focused row, a little bigger than it.
    SceneObject* row = _rows[static_cast<int>(_focused)].get();
    UiRect* target = row ? row->Get<UiRect>() : nullptr;
    UiRect* frame = _focus ? _focus->Get<UiRect>() : nullptr;
    // Needs both rectangles; otherwise the frame stays where it was. A 200 by 80 row gets a 216 by
    // 96 frame.
    if (target && frame) {
        frame->SetAnchoredPosition(target->anchoredPosition());
        frame->SetSize(target->size() + glm::vec2(16.0f));
    }
}
