#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/TweenRunner.h"
#include "services/MatchDisplay.h"
#include "services/UIState.h"
#include "ui/HowToPlayCard.h"
#include "ui/Hud.h"
#include "ui/MainMenuScreen.h"
#include "ui/ResultScreens.h"
#include "ui/SettingsPanel.h"
#include "ui/Wardrobe.h"

// Owns everything on the interface canvas behind one state machine: it keeps the state, the transition
// guard and the dim panel, and hands each section to a collaborator that owns its widgets: the in-game
// display to Hud, the main menu's overlays to MainMenuScreen, its settings to SettingsPanel, its looks to
// Wardrobe and its first-launch card to HowToPlayCard, and the result screens to ResultScreens.
class GUIManager : public MatchDisplay {
public:
    UIState guiActiveState = UIState::Preload;  // the state whose entry has settled
    float _popTextDuration = 1.0f;

    static void Describe(FieldTable<GUIManager>& t) {
        t.Field("popTextDuration", &GUIManager::_popTextDuration);
    }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Requests a state; dropped while a section is still appearing.
    void SetUIState(UIState uiState, bool delayBeforeTransition = true, float levelCoinCollectedAmount = 0.0f,
                    float gainedMultiplier = 1.0f);
    // Shows "N Players Left" ("1 Player Left"), or fades the label out for -1.
    void SetPlayersLeft(int players);
    void SetPlayer(Transform* player) {
        _hud.SetPlayer(player ? Ref<SceneObject>(player->object()) : nullptr);
    }
    void UpdateRacingPos(int playerPos);
    Slider* LevelProgressBar() const;

    // The heads-up display.
    void AddCollectibleToUI(int amountToAdd = 1, float iconSpreadFactor = -200.0f,
                            float animSpeedMultiplier = 1.0f, bool textActive = true,
                            bool centerPlayer = true, glm::vec3 fromPosition = glm::vec3(0.0f));
    // The success screen's reward: coins fly in from fromPosition while the counter counts up to total,
    // the stored total the normal button would leave, never down.
    void AddRewardToUI(int amountToAdd, int total, glm::vec3 fromPosition);
    // Counts the counter on up to total over duration, never down.
    void CountCoinsUpTo(int total, float duration);
    void CollectibleUpdatedAnim();
    void InitCollectibleSection();
    void ResetCoinNumerator(int amount = 0);
    void KillCollectibleSection();
    void PopText(std::optional<std::string> popText = std::nullopt, bool repeatAnim = false,
                 const std::string& textColor = "#FFFFFF") override;
    // Settled, and not taken up by the settings, the wardrobe (its close-up included, until the camera is
    // back) or the how-to-play card: a press or key they answer is not the player starting a match.
    bool MainMenuSettled() const override;
    void FeelBombTaken() override;
    void FeelBlast() override;
    void KillPopText();
    // Takes the pop text off the screen at once, its running animation with it.
    void HidePopText();
    void AddFloatingText(float amountToAdd, float textAnimDuration, glm::vec3 textStartPos);
    void FloatingTextComplete();
    void InitLevelProgressSection();
    void KillLevelProgressSection();

    // The result screens.
    void InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier);
    void InitLevelFailedSectionUi(float levelCoinCollectedAmount = 0.0f, float gainedMultiplier = 1.0f);
    void KillLevelSuccessSectionUi();
    void KillLevelFailedSectionUi();
    void LevelSuccessButtons(ButtonType buttonType);
    void LevelFailButtons(ButtonType buttonType);

    // The main menu.
    void InitLevelsSection();
    void KillLevelsSection();
    void InitControlsSection();
    void KillControlsSection();
    SettingsPanel& settings() { return _settings; }
    // Makes the audio device follow the sound switch; every frame, and before a click's sound.
    void FollowSoundSwitch();
    HowToPlayCard& howToPlay() { return _howTo; }
    Wardrobe& wardrobe() { return _wardrobe; }
    // Whether the settled main menu waits for the player's start, no match running.
    bool MenuWaiting() const;
    // Marks this frame's press or key as a menu card's answer (it closed the card): it starts no match,
    // even when the press went down and up within the frame.
    void CardAnswered();

    // Shared by the sections.
    void DoDimBg(std::function<void()> doOnComplete = nullptr);
    void KillDimBg();
    void GuiActiveState(bool activeState, SceneObject& guiName) { guiName.SetActive(activeState); }
    void KillObjAnimLoop(const std::string& animName);

    bool buttonsArmed() const { return _results.buttonsArmed(); }
    bool inTransition() const { return _isTransition; }
    // For a section that is appearing: holds further state requests off until it settles.
    void HoldTransition() { _isTransition = true; }
    // For a section that has appeared: lets state requests through again and settles in state.
    void Settle(UIState state);
    // Whether the dim panel is up behind a result screen.
    bool Dimmed() const;

    const std::array<const char*, 4> SuccessTexts = {"Great!", "Awesome!", "Perfect!", "Success!"};
    const std::array<const char*, 3> FailTexts = {"Unlucky", "Failed", "Try Again"};
    // What the player feels, in milliseconds of buzz and pause: a tick for the bomb, a thump for a blast.
    static inline const std::vector<int> BombTakenPattern = {35};
    static inline const std::vector<int> BlastPattern = {180, 70, 260};

private:
    void SetGuiActiveState(UIState state);
    void Feel(const std::vector<int>& pattern);

    int _currentLevel = 1;
    int _currentCoinAmount = 0;
    bool _isTransition = false;
    Ref<SceneObject> _dimBgPanel;
    Hud _hud{*this};
    MainMenuScreen _menu{*this};
    ResultScreens _results{*this};
    SettingsPanel _settings{*this};
    HowToPlayCard _howTo{*this};
    Wardrobe _wardrobe{*this};
    std::int64_t _menuTookKeysAt = -1;  // the frame whose input a card on the menu answered

    static constexpr float UiNotSpecificAnimDuration = 0.5f;
    static constexpr float DimDuration = 0.25f;
    static constexpr float DimAmount = 0.5f;
};
