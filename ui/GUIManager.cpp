/*
 * Runs the interface's state changes and forwards the remaining calls to the section objects.
 * SetUIState clears the old sections and starts the new ones after a short delay or once the dim
 * panel has faded in. While HoldTransition is in force further requests are dropped, until Settle
 * lifts it, records the state and brings back the menu's buttons. OnCreate binds the sections to
 * their widgets before OnFirstFrame asks for the main menu.
 */
#include "ui/GUIManager.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/tween/ColorTweens.h"
#include "platform/ui/Image.h"
#include "progression/PlayerPreferences.h"
#include "services/AnimationManager.h"
#include "services/MatchContext.h"
#include "services/MatchEvents.h"
#include "services/MatchRules.h"
#include "ui/CanvasLookup.h"

// The new state is stored before the event goes out, so a listener that reads guiActiveState
// already sees it. Setting the same state again publishes nothing.
void GUIManager::SetGuiActiveState(UIState state) {
    if (guiActiveState == state)
        return;
    guiActiveState = state;
    if (events().on())
        events().Publish(UiStateChanged{state});
}

void GUIManager::OnCreate() {
    MatchContext::Of(engine()).registry.uiManager = this;
    Display& display = engine().display;
    int width = display.width();
    int height = display.height();
    display.SetVSync(false);
    display.SetTargetFrameRate(60);
    // Fixes the width at 480 and takes the height from the display's own proportions, rounded
    // down: 1080 x 1920 gives 480 x 853. The division must be in floats, or the ratio would lose
    // its fraction.
    display.SetResolution(
        480, static_cast<int>(static_cast<float>(height) / static_cast<float>(width) * 480.0f), true, 60);

    SceneObject* safeArea = canvas::ChildOf(&object(), "SafeArea");
    Ref<SceneObject> camera = scene().FindTagged("MainCamera");
    _menu.Bind(safeArea, camera);
    _hud.Bind(object(), safeArea, camera);
    _dimBgPanel = canvas::ChildOf(safeArea, "DIMBg");
    _results.Bind(object());
    _settings.Bind(safeArea);
    _howTo.Bind(safeArea);
    _wardrobe.Bind(safeArea);
}

void GUIManager::OnFirstFrame() {
    LoadManagers();
    SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
}

void GUIManager::OnFrame() {
    if (engine().input.KeyPressed(Key::G))
        PopText("asd" + std::to_string(engine().clock.unscaledDeltaTime), false, "#FFFFFF");
    FollowSoundSwitch();
    // The or stops at the first card that takes the keys, so one press never answers two cards;
    // the how-to-play card comes first. The frame number is kept so that MainMenuSettled stays
    // false for the rest of this frame.
    if (MenuWaiting() && (_howTo.HandleKeys(engine().input) || _settings.HandleKeys(engine().input) ||
                          _wardrobe.HandleKeys(engine().input)))
        _menuTookKeysAt = engine().clock.frameCount;
    _menu.HideEveryName(_wardrobe.isOpen() || (gameplayManager && gameplayManager->LookFramed()));
    // The keyboard's and the gamepad's answer to a settled result screen: its first button.
    if (engine().input.ConfirmPressed())
        _results.PressFirstButton(guiActiveState);
}

void GUIManager::SetUIState(UIState uiState, bool delayBeforeTransition, float levelCoinCollectedAmount,
                            float gainedMultiplier) {
    // A request during a transition is dropped, not queued, so the caller has to ask again after
    // Settle.
    if (_isTransition)
        return;
    // Level and coins are copied once per accepted request. The Init methods read these copies, so
    // a later change in the preferences shows only after the next request.
    _currentLevel = PlayerPreferences::Of(engine()).GetLevel();
    _currentCoinAmount = PlayerPreferences::Of(engine()).coins();
    float delay = delayBeforeTransition ? 0.25f : 0.1f;
    // The callbacks below run later, when this object may be gone, so they hold a Ref and test it
    // first.
    Ref<GUIManager> self = this;
    switch (uiState) {
        case UIState::MainMenu:
            KillLevelProgressSection();
            KillLevelSuccessSectionUi();
            KillLevelFailedSectionUi();
            _hud.FadePlayersLeft(0.0f, 1.0f);
            animManager->CallAfter(
                [self] {
                    if (!self)
                        return;
                    self->ResetCoinNumerator(self->_currentCoinAmount);
                    self->InitLevelsSection();
                    self->InitControlsSection();
                    self->InitCollectibleSection();
                },
                delay);
            break;
        // The menu's buttons go at once, ahead of the delay; Settle shows them again when the menu
        // is back.
        case UIState::InGame:
            _wardrobe.ShowButton(false);
            _settings.ShowButton(false);
            ResetCoinNumerator(0);
            KillLevelsSection();
            KillControlsSection();
            KillLevelSuccessSectionUi();
            KillLevelFailedSectionUi();
            animManager->CallAfter(
                [self] {
                    if (!self)
                        return;
                    self->InitCollectibleSection();
                    self->_hud.FadePlayersLeft(1.0f, 1.0f);
                },
                delay);
            break;
        // A result screen starts only when the dim fade completes. If the panel is already up,
        // DoDimBg returns without running the callback, so a second result request changes
        // nothing.
        case UIState::FailLevel:
            DoDimBg([self, levelCoinCollectedAmount, gainedMultiplier] {
                if (self)
                    self->InitLevelFailedSectionUi(levelCoinCollectedAmount, gainedMultiplier);
            });
            break;
        case UIState::SuccessLevel:
            DoDimBg([self, levelCoinCollectedAmount, gainedMultiplier] {
                if (self)
                    self->InitLevelSuccessSectionUi(levelCoinCollectedAmount, gainedMultiplier);
            });
            break;
        // Preload lands here too: it is only the starting value and cannot be requested.
        default:
            throw std::out_of_range("uiState: " + std::to_string(static_cast<int>(uiState)) +
                                    " is not a state to enter");
    }
}

// The panel's active flag works as a latch: from the first call until KillDimBg's fade has ended,
// further calls are ignored and their callbacks do not run.
void GUIManager::DoDimBg(std::function<void()> doOnComplete) {
    if (!_dimBgPanel || _dimBgPanel->activeSelf())
        return;
    _dimBgPanel->SetActive(true);
    // The result screen comes up over a match that is over: its last words go with it.
    HidePopText();
    auto* image = _dimBgPanel->Get<Image>();
    if (!image)
        return;
    TweenAlpha(engine().tweens, *image, DimAmount, DimDuration).OnComplete([doOnComplete] {
        if (doOnComplete)
            doOnComplete();
    });
}

void GUIManager::KillDimBg() {
    if (!_dimBgPanel || !_dimBgPanel->activeSelf())
        return;
    auto* image = _dimBgPanel->Get<Image>();
    Ref<SceneObject> panel = _dimBgPanel;
    // With no image there is nothing to fade, so the panel goes at once.
    if (!image) {
        panel->SetActive(false);
        return;
    }
    TweenAlpha(engine().tweens, *image, 0.0f, DimDuration).OnComplete([panel] {
        if (panel)
            panel->SetActive(false);
    });
}

void GUIManager::Settle(UIState state) {
    // The flag and the state must both be set before MenuWaiting is asked, as it tests them both.
    // Clearing the flag first also lets a listener of the state event request the next state.
    _isTransition = false;
    SetGuiActiveState(state);
    if (MenuWaiting()) {
        _settings.ShowButton(true);
        _wardrobe.ShowButton(true);
        _howTo.ShowIfDue();
    }
}

void GUIManager::FollowSoundSwitch() {
    // The device may be replaced during the run (the page opens its sound at the first touch, whose
    // click may already ask for a sound), so the switch is handed to whichever device is there.
    engine().audio->SetMuted(!PlayerPreferences::Of(engine()).soundOn());
}

// Both sides have to agree: the interface has settled in the main menu and the gameplay manager is
// in its own MainMenu state. Without a gameplay manager the answer is false.
bool GUIManager::MenuWaiting() const {
    return guiActiveState == UIState::MainMenu && !_isTransition && gameplayManager &&
           gameplayManager->state() == SceneState::MainMenu;
}

void GUIManager::CardAnswered() {
    _menuTookKeysAt = engine().clock.frameCount;
}

bool GUIManager::MainMenuSettled() const {
    if (guiActiveState != UIState::MainMenu)
        return false;
    // the wardrobe's close-up hands the menu back once the camera is on the menu's view again
    bool framed = gameplayManager && gameplayManager->LookFramed();
    // The frame test covers a card that closed during this very frame: it no longer counts as
    // open, but the press that closed it must not start a match as well.
    return !_howTo.shown() && !_settings.isOpen() && !_wardrobe.isOpen() && !framed &&
           !engine().ui.pressed() && _menuTookKeysAt != engine().clock.frameCount;
}

void GUIManager::FeelBombTaken() {
    Feel(BombTakenPattern);
}

void GUIManager::FeelBlast() {
    Feel(BlastPattern);
}

// Both patterns pass through here, so the player's vibration setting is checked in one place.
void GUIManager::Feel(const std::vector<int>& pattern) {
    if (PlayerPreferences::Of(engine()).vibrationOn())
        engine().haptics->Vibrate(pattern);
}

bool GUIManager::Dimmed() const {
    return _dimBgPanel && _dimBgPanel->activeSelf();
}

void GUIManager::SetPlayersLeft(int players) {
    _hud.SetPlayersLeft(players);
}

void GUIManager::UpdateRacingPos(int playerPos) {
    _hud.UpdateRacingPos(playerPos);
}

Slider* GUIManager::LevelProgressBar() const {
    return _hud.LevelProgressBar();
}

void GUIManager::AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier, bool,
                                    bool centerPlayer, glm::vec3 fromPosition) {
    _hud.AddCollectibleToUI(amountToAdd, iconSpreadFactor, animSpeedMultiplier, centerPlayer, fromPosition);
}

// Uses a fixed spread of 100 at normal speed and turns centring on the player off, so the coins
// start from fromPosition.
void GUIManager::AddRewardToUI(int amountToAdd, int total, glm::vec3 fromPosition) {
    _hud.AddCollectibleToUI(amountToAdd, 100.0f, 1.0f, false, fromPosition, total);
}

void GUIManager::CountCoinsUpTo(int total, float duration) {
    _hud.CountCoinsUpTo(total, duration);
}

void GUIManager::CollectibleUpdatedAnim() {
    _hud.CollectibleUpdatedAnim();
}

// Passes the coin amount copied by the last accepted SetUIState, as InitLevelProgressSection and
// InitLevelsSection do with the level.
void GUIManager::InitCollectibleSection() {
    _hud.InitCollectibleSection(_currentCoinAmount);
}

void GUIManager::ResetCoinNumerator(int amount) {
    _hud.ResetCoinNumerator(amount);
}

void GUIManager::KillCollectibleSection() {
    _hud.KillCollectibleSection();
}

void GUIManager::PopText(std::optional<std::string> popText, bool repeatAnim, const std::string& textColor) {
    _hud.PopText(std::move(popText), repeatAnim, textColor);
}

void GUIManager::KillPopText() {
    _hud.KillPopText();
}

void GUIManager::HidePopText() {
    _hud.HidePopText();
}

void GUIManager::AddFloatingText(float amountToAdd, float textAnimDuration, glm::vec3 textStartPos) {
    _hud.AddFloatingText(amountToAdd, textAnimDuration, textStartPos);
}

void GUIManager::FloatingTextComplete() {
    _hud.FloatingTextComplete();
}

void GUIManager::InitLevelProgressSection() {
    _hud.InitLevelProgressSection(_currentLevel);
}

void GUIManager::KillLevelProgressSection() {
    _hud.KillLevelProgressSection();
}

void GUIManager::InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier) {
    _results.InitLevelSuccessSectionUi(levelCoinCollectedAmount, gainedMultiplier);
}

void GUIManager::InitLevelFailedSectionUi(float levelCoinCollectedAmount, float gainedMultiplier) {
    _results.InitLevelFailedSectionUi(levelCoinCollectedAmount, gainedMultiplier);
}

void GUIManager::KillLevelSuccessSectionUi() {
    _results.KillLevelSuccessSectionUi();
}

void GUIManager::KillLevelFailedSectionUi() {
    _results.KillLevelFailedSectionUi();
}

void GUIManager::LevelSuccessButtons(ButtonType buttonType) {
    _results.LevelSuccessButtons(buttonType);
}

void GUIManager::LevelFailButtons(ButtonType buttonType) {
    _results.LevelFailButtons(buttonType);
}

void GUIManager::InitLevelsSection() {
    _menu.InitLevelsSection(_currentLevel);
}

void GUIManager::KillLevelsSection() {
    _menu.KillLevelsSection();
}

void GUIManager::InitControlsSection() {
    _menu.InitControlsSection();
}

void GUIManager::KillControlsSection() {
    _menu.KillControlsSection();
}

// Rewinding comes first because it puts the animated object back to its starting values; once
// killed, the tween could no longer be rewound and the object would stay wherever the loop had
// left it.
void GUIManager::KillObjAnimLoop(const std::string& animName) {
    engine().tweens.Rewind(animName);
    engine().tweens.Kill(animName);
}
