/*
 * Shows the success or fail screen at the end of a match, fixes what its two buttons will credit,
 * and turns one press into the end of the session and a return to the main menu. Each Init method
 * fills the shared offer, starts the fades and, once the button background is in, calls
 * ArmButtons. A click travels from the button to the owner, back to LevelSuccessButtons or
 * LevelFailButtons, and on to EndMatchByButton, which acts only while the buttons are armed and
 * disarms them. Bind has to run first, since the Init and Kill methods return at once without
 * their section.
 */
#include "ui/ResultScreens.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "progression/PlayerPreferences.h"
#include "services/AudioManager.h"
#include "services/LevelProgress.h"
#include "services/MatchEvents.h"
#include "services/MatchRules.h"
#include "ui/CanvasLookup.h"
#include "ui/GUIManager.h"
#include "ui/NumberText.h"

using canvas::ChildOf;
using canvas::ImageOf;
using canvas::TextOf;

namespace {
// Coins are whole: a fractional reward is cut toward zero, on the button as in the credit.
int WholeCoins(float amount) {
    return static_cast<int>(amount);
}

// The endless pulse of a rewarded button once it has grown in.
void GrowAndPulse(TweenRunner& tweens, Transform& button) {
    // Two stages: a quarter-second scale to 0.75, then an endless swing between 0.75 and 0.8. The
    // second stage starts only from the first one's completion, so the swing has 0.75 as its low
    // end. As it never ends by itself, the Kill methods must stop it.
    tweens.Scale(button, glm::vec3(0.75f), 0.25f)
        .OnComplete([&tweens, target = Ref<SceneObject>(button.object())] {
            // The button may be gone by the time the first stage completes.
            if (target)
                tweens.Scale(target->transform, glm::vec3(0.8f), 0.25f)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo);
        });
}
}  // namespace

// Both screens use the same button names, so each button is looked up under its own section.
void ResultScreens::Bind(SceneObject& canvasRoot) {
    _levelSuccessSectionUi = ChildOf(&canvasRoot, "LevelSuccessSection");
    _levelFailedSectionUi = ChildOf(&canvasRoot, "LevelFailedSection");
    // A child that is missing, or that has no Button, leaves an empty Ref, which listen then
    // skips.
    auto button = [](SceneObject* section, const char* name) -> Ref<Button> {
        SceneObject* child = ChildOf(section, name);
        return child ? child->Get<Button>() : nullptr;
    };
    _rewardedSuccessButton = button(_levelSuccessSectionUi.get(), "ButtonRewarded");
    _normalSuccessButton = button(_levelSuccessSectionUi.get(), "ButtonNormal");
    _rewardedFailButton = button(_levelFailedSectionUi.get(), "ButtonRewarded");
    _normalFailButton = button(_levelFailedSectionUi.get(), "ButtonNormal");

    Ref<GUIManager> self = &_ui;
    // The listener holds the owner's Ref and not this object, and calls the owner's public
    // handler, so a click does nothing once the owner is gone.
    auto listen = [self](Ref<Button>& target, auto handler) {
        if (target)
            target->onClick.AddListener([self, handler] {
                if (self)
                    handler(*self);
            });
    };
    listen(_rewardedSuccessButton, [](GUIManager& ui) { ui.LevelSuccessButtons(ButtonType::Rewarded); });
    listen(_normalSuccessButton, [](GUIManager& ui) { ui.LevelSuccessButtons(ButtonType::Normal); });
    listen(_rewardedFailButton, [](GUIManager& ui) { ui.LevelFailButtons(ButtonType::Rewarded); });
    listen(_normalFailButton, [](GUIManager& ui) { ui.LevelFailButtons(ButtonType::Normal); });
}

// Goes through the button's own Click, so a key press and a tap share one path and the armed flag
// still decides whether the press counts.
void ResultScreens::PressFirstButton(UIState settled) {
    Ref<Button> first = settled == UIState::SuccessLevel ? _rewardedSuccessButton
                        : settled == UIState::FailLevel  ? _rewardedFailButton
                                                         : nullptr;
    if (first && first->IsInteractable())
        first->Click();
}

void ResultScreens::InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier) {
    SceneObject* screen = _levelSuccessSectionUi.get();
    // A screen that is already active is left alone, so a repeated call cannot recompute the offer
    // or restart the counters. The section stays active until its Kill method has finished fading
    // it.
    if (!screen || screen->activeSelf())
        return;
    screen->SetActive(true);
    float c = levelCoinCollectedAmount;
    float m = gainedMultiplier;
    TweenRunner& tweens = _ui.engine().tweens;

    canvas::FadeImage(_ui.engine().tweens, ImageOf(screen, "TitleBg"), 1.0f, 0.5f);
    Text* title = TextOf(screen, "TitleText");
    canvas::FadeText(_ui.engine().tweens, title, 1.0f, 0.5f);
    if (title)
        title->text = _ui.SuccessTexts[static_cast<std::size_t>(_ui.engine().random.Range(0, 4))];
    Text* multiplier = TextOf(screen, "MultiplierAmountText");
    canvas::FadeText(_ui.engine().tweens, multiplier, 1.0f, 0.5f);
    if (multiplier)
        multiplier->text = NumberText::General(m) + "x";

    SceneObject* icon = ChildOf(screen, "CollectibleIcon");
    glm::vec3 iconPosition = icon ? icon->transform.position() : glm::vec3(0.0f);
    // The product is cut to whole coins last, separately for each button. With 7 coins and a
    // multiplier of 1.5, rewarded is 7 * 4 * 1.5 = 42 and normal is 10.5, cut to 10, so rewarded
    // need not be exactly four times normal.
    _offer = {WholeCoins(c * RewardedCoinMultiplier * m), WholeCoins(c * m)};
    int earned = _offer.normal;
    // The counter ends where the menu will start: the stored total with the normal reward added; the
    // rewarded button counts it on when pressed.
    int total = PlayerPreferences::Of(_ui.engine()).coins() + earned;
    // The label counts up to the normal amount; the rewarded amount appears only on its own
    // button.
    if (Text* earnedText = TextOf(screen, "EarnedAmountText")) {
        canvas::FadeText(_ui.engine().tweens, earnedText, 1.0f, 0.5f);
        Ref<Text> label = earnedText;
        tweens.Count(0, earned, 0.75f, [label](int n) { label->text = NumberText::Grouped(n); })
            .SetTarget(*earnedText);
    }
    Ref<GUIManager> self = &_ui;
    // The reward goes to the menu's counter only after the icon has faded in. The amounts and the
    // icon's position are captured now, so the callback does not depend on what the offer or the
    // icon holds later.
    canvas::FadeImage(_ui.engine().tweens, icon ? icon->Get<Image>() : nullptr, 1.0f, 0.25f)
        .OnComplete([self, earned, total, iconPosition] {
            if (self)
                self->AddRewardToUI(earned, total, iconPosition + glm::vec3(75.0f, -50.0f, 0.0f));
        });

    SceneObject* rewarded = ChildOf(screen, "ButtonRewarded");
    // Shows the combined factor: a multiplier of 1.5 reads "6x" here and "1.5x" on the normal
    // button.
    if (Text* text = TextOf(rewarded, "RewardedMultiplierAmountText"))
        text->text = NumberText::General(m * RewardedCoinMultiplier) + "x";
    // The button texts are taken from the offer itself, so what is written is what gets credited.
    // They carry no thousands separator, unlike the earned label: 1234 here, 1,234 there.
    if (Text* text = TextOf(rewarded, "EarnedAmountTextButtonRewarded"))
        text->text = std::to_string(_offer.rewarded);

    _ui.HoldTransition();
    // The callback tests the owner but then uses this object, so this object must live as long as
    // its owner does.
    canvas::FadeImage(_ui.engine().tweens, ImageOf(screen, "ButtonBg"), 1.0f, 0.5f).OnComplete([self, this] {
        if (self)
            ArmButtons(UIState::SuccessLevel);
    });
    if (rewarded)
        GrowAndPulse(tweens, rewarded->transform);
    canvas::FadeImage(_ui.engine().tweens, ImageOf(screen, "RewardedIcon"), 1.0f, 0.5f);

    SceneObject* normal = ChildOf(screen, "ButtonNormal");
    if (Text* text = TextOf(normal, "NormalMultiplierAmountText"))
        text->text = NumberText::General(m) + "x";
    if (Text* text = TextOf(normal, "EarnedAmountTextButtonNormal"))
        text->text = std::to_string(_offer.normal);
    // The normal button waits 1.5 seconds before it grows, which leaves the pulsing rewarded
    // button alone at first.
    if (normal)
        tweens.Scale(normal->transform, glm::vec3(0.65f), 0.5f).SetDelay(NonRewardedButtonDelay);
}

// Follows the same sequence as the success screen: fill the offer, hold the transition, fade in,
// then arm.
void ResultScreens::InitLevelFailedSectionUi(float levelCoinCollectedAmount, float gainedMultiplier) {
    SceneObject* screen = _levelFailedSectionUi.get();
    if (!screen || screen->activeSelf())
        return;
    screen->SetActive(true);
    // The fail screen writes no amounts and promises no reward: either button keeps what was picked up,
    // as the match itself would credit it.
    int kept = WholeCoins(levelCoinCollectedAmount * std::max(1.0f, gainedMultiplier));
    // Both buttons get the same amount, and a multiplier below 1 never reduces it: 9 coins at 0.5
    // stay 9, while 9 at 1.5 give 13.5, cut to 13.
    _offer = {kept, kept};
    TweenRunner& tweens = _ui.engine().tweens;
    canvas::FadeImage(_ui.engine().tweens, ImageOf(screen, "TitleBg"), 1.0f, 0.5f);
    Text* title = TextOf(screen, "TitleText");
    canvas::FadeText(_ui.engine().tweens, title, 1.0f, 0.5f);
    canvas::FadeText(_ui.engine().tweens, TextOf(screen, "SadFace"), 1.0f, 0.5f);
    if (title)
        title->text = _ui.FailTexts[static_cast<std::size_t>(_ui.engine().random.Range(0, 3))];
    _ui.HoldTransition();
    Ref<GUIManager> self = &_ui;
    canvas::FadeImage(_ui.engine().tweens, ImageOf(screen, "ButtonBg"), 1.0f, 0.5f).OnComplete([self, this] {
        if (self)
            ArmButtons(UIState::FailLevel);
    });
    if (SceneObject* rewarded = ChildOf(screen, "ButtonRewarded"))
        GrowAndPulse(tweens, rewarded->transform);
    if (SceneObject* normal = ChildOf(screen, "ButtonNormal"))
        tweens.Scale(normal->transform, glm::vec3(0.65f), 0.5f).SetDelay(NonRewardedButtonDelay);
}

// Fades everything out and deactivates the section when the title background's 0.3 second fade
// completes. Does nothing if the screen is not showing.
void ResultScreens::KillLevelSuccessSectionUi() {
    SceneObject* screen = _levelSuccessSectionUi.get();
    if (!screen || !screen->activeSelf())
        return;
    TweenRunner& tweens = _ui.engine().tweens;
    canvas::FadeText(_ui.engine().tweens, TextOf(screen, "TitleText"), 0.0f, 0.25f);
    canvas::FadeText(_ui.engine().tweens, TextOf(screen, "MultiplierAmountText"), 0.0f, 0.25f);
    canvas::FadeText(_ui.engine().tweens, TextOf(screen, "EarnedAmountText"), 0.0f, 0.5f);
    for (const char* name : {"CollectibleIcon", "ButtonBg", "RewardedIcon"})
        canvas::FadeImage(_ui.engine().tweens, ImageOf(screen, name), 0.0f, 0.25f);
    for (const char* name : {"ButtonRewarded", "ButtonNormal"}) {
        if (SceneObject* button = ChildOf(screen, name)) {
            // Stops the endless pulse and any grow still waiting on its delay; left running, they
            // would work against the shrink to zero.
            tweens.KillTweensOf(button->transform);
            tweens.Scale(button->transform, glm::vec3(0.0f), 0.25f);
        }
    }
    Ref<SceneObject> section = _levelSuccessSectionUi;
    canvas::FadeImage(_ui.engine().tweens, ImageOf(screen, "TitleBg"), 0.0f, 0.3f).OnComplete([section] {
        if (section)
            section->SetActive(false);
    });
    _ui.KillDimBg();
}

// Here the section is deactivated by the end of the normal button's shrink, which at 0.3 seconds
// outlasts the other 0.25 second tweens.
void ResultScreens::KillLevelFailedSectionUi() {
    SceneObject* screen = _levelFailedSectionUi.get();
    if (!screen || !screen->activeSelf())
        return;
    TweenRunner& tweens = _ui.engine().tweens;
    canvas::FadeImage(_ui.engine().tweens, ImageOf(screen, "TitleBg"), 0.0f, 0.25f);
    canvas::FadeText(_ui.engine().tweens, TextOf(screen, "TitleText"), 0.0f, 0.25f);
    canvas::FadeText(_ui.engine().tweens, TextOf(screen, "SadFace"), 0.0f, 0.25f);
    canvas::FadeImage(_ui.engine().tweens, ImageOf(screen, "ButtonBg"), 0.0f, 0.25f);
    if (SceneObject* rewarded = ChildOf(screen, "ButtonRewarded")) {
        tweens.KillTweensOf(rewarded->transform);
        tweens.Scale(rewarded->transform, glm::vec3(0.0f), 0.25f);
    }
    Ref<SceneObject> section = _levelFailedSectionUi;
    if (SceneObject* normal = ChildOf(screen, "ButtonNormal")) {
        tweens.KillTweensOf(normal->transform);
        tweens.Scale(normal->transform, glm::vec3(0.0f), 0.3f).OnComplete([section] {
            if (section)
                section->SetActive(false);
        });
    } else {
        // With no normal button there is no tween to wait for, so the section goes at once. If it
        // stayed active, the next InitLevelFailedSectionUi would return early.
        section->SetActive(false);
    }
    _ui.KillDimBg();
}

// Runs when the button background has faded in. The flag is set before the owner settles, so
// buttonsArmed() is already true by then.
void ResultScreens::ArmButtons(UIState state) {
    _buttonState = true;
    _ui.Settle(state);
    if (_ui.events().on())
        _ui.events().Publish(ResultOffered{state, _offer.rewarded, _offer.normal});
}

// Differs from the fail version only in which outcome is booked with the level manager.
void ResultScreens::LevelSuccessButtons(ButtonType buttonType) {
    EndMatchByButton(buttonType, [this] { _ui.levelManager->OnLevelSuccess(); });
}

void ResultScreens::LevelFailButtons(ButtonType buttonType) {
    EndMatchByButton(buttonType, [this] { _ui.levelManager->OnLevelFail(); });
}

void ResultScreens::EndMatchByButton(ButtonType buttonType, const std::function<void()>& bookLevel) {
    if (!_buttonState)
        return;
    // Disarmed before anything else happens, so a second click, on either button, cannot credit
    // the reward again while the screen is still fading.
    _buttonState = false;
    // An unknown value throws before the session is ended or the level booked.
    if (buttonType != ButtonType::Rewarded && buttonType != ButtonType::Normal)
        throw std::out_of_range("buttonType: " + std::to_string(static_cast<int>(buttonType)) +
                                " is not a ButtonType");
    // The credit has to come before the stored total is read for the counter below. With 100 coins
    // stored and an offer of 42 and 10, the counter was sent towards 110 when the screen opened; a
    // rewarded press takes it on to 142.
    _ui.gameplayManager->EndSession(buttonType == ButtonType::Rewarded ? _offer.rewarded : _offer.normal);
    bookLevel();
    _ui.SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
    // The counter, still in view while the screen fades, reaches the total the menu is about to show.
    _ui.CountCoinsUpTo(PlayerPreferences::Of(_ui.engine()).coins(), 0.2f);
    _ui.audioManager->PlaySfx("Button", 1.0f);
}
