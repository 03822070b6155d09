#pragma once

#include <functional>

#include "services/MatchDisplay.h"
#include "services/UIState.h"

class GUIManager;
class Button;

// The level success and fail screens and their buttons. It owns those widgets, whether the buttons are
// armed and what each button credits: the amount written on a button is what pressing it adds to the
// stored total. Its owner keeps the state a screen settles into, the transition guard and the dim panel.
class ResultScreens {
public:
    explicit ResultScreens(GUIManager& owner) : _ui(owner) {}

    // Finds both screens on the canvas and routes their buttons' clicks to the owner.
    void Bind(SceneObject& canvasRoot);

    void InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier);
    void InitLevelFailedSectionUi(float levelCoinCollectedAmount, float gainedMultiplier);
    void KillLevelSuccessSectionUi();
    void KillLevelFailedSectionUi();
    void LevelSuccessButtons(ButtonType buttonType);
    void LevelFailButtons(ButtonType buttonType);
    bool buttonsArmed() const { return _buttonState; }
    // Clicks the first button of the screen settled in, if it takes clicks; nothing in any other state.
    void PressFirstButton(UIState settled);

private:
    // What both screens' buttons do: the first accepted click ends the match, books the level and
    // returns to the main menu.
    void EndMatchByButton(ButtonType buttonType, const std::function<void()>& bookLevel);
    // Arms the buttons of the screen that has settled in state and tells the trace what each one credits.
    void ArmButtons(UIState state);

    // What pressing each button of the screen on show credits.
    struct Offer {
        int rewarded = 0;
        int normal = 0;
    };

    GUIManager& _ui;
    Ref<Button> _rewardedSuccessButton;
    Ref<Button> _rewardedFailButton;
    Ref<Button> _normalSuccessButton;
    Ref<Button> _normalFailButton;
    bool _buttonState = false;
    Offer _offer;
    Ref<SceneObject> _levelFailedSectionUi;
    Ref<SceneObject> _levelSuccessSectionUi;

    static constexpr float NonRewardedButtonDelay = 1.5f;
    static constexpr float RewardedCoinMultiplier = 4.0f;
};
