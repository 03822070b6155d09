// The level result screens and their buttons.
#include <stdexcept>

#include "core/GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/util/Random.h"
#include "progression/LevelManager.h"
#include "services/AudioManager.h"
#include "ui/GUIManager.h"
#include "ui/NumberText.h"

namespace {
// The endless pulse of a rewarded button once it has grown in.
void GrowAndPulse(TweenRunner& tweens, Transform& button) {
    // The pulse waits for the growth to end since both drive the scale; it then swings between
    // 0.75 and 0.8. The runner is captured by reference and must outlive this tween, while the
    // button is held by a Ref and tested.
    tweens.Scale(button, glm::vec3(0.75f), 0.25f)
        .OnComplete([&tweens, target = Ref<SceneObject>(button.object())] {
            if (target)
                tweens.Scale(target->transform, glm::vec3(0.8f), 0.25f)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo);
        });
}
}  // namespace

// Shows the coins of the level times the multiplier and offers four times that on the rewarded
// button. An active screen is left as it is, so a repeated call does not count the coins in twice.
void GUIManager::InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier) {
    SceneObject* screen = _levelSuccessSectionUi.get();
    if (!screen || screen->activeSelf())
        return;
    screen->SetActive(true);
    float c = levelCoinCollectedAmount;
    float m = gainedMultiplier;
    TweenRunner& tweens = engine().tweens;

    FadeImage(ImageOf(screen, "TitleBg"), 1.0f, 0.5f);
    Text* title = TextOf(screen, "TitleText");
    FadeText(title, 1.0f, 0.5f);
    // The bounds passed to Range follow the four entries of SuccessTexts and have to change along
    // with that array.
    if (title)
        title->text = SuccessTexts[static_cast<std::size_t>(Random::Shared().Range(0, 4))];
    Text* multiplier = TextOf(screen, "MultiplierAmountText");
    FadeText(multiplier, 1.0f, 0.5f);
    if (multiplier)
        multiplier->text = NumberText::General(m) + "x";

    SceneObject* icon = ChildOf(screen, "CollectibleIcon");
    glm::vec3 iconPosition = icon ? icon->transform.position() : glm::vec3(0.0f);
    // The cast drops the fraction: 25 coins at 1.5 make 37.5, and 37 is counted up and sent to the
    // coin display. The button labels below use the uncut products, here 150 for rewarded and 37.5
    // for normal.
    int earned = static_cast<int>(c * m);
    if (Text* earnedText = TextOf(screen, "EarnedAmountText")) {
        FadeText(earnedText, 1.0f, 0.5f);
        Ref<Text> label = earnedText;
        tweens.Count(0, earned, 0.75f, [label](int n) { label->text = NumberText::Grouped(n); })
            .SetTarget(*earnedText);
    }
    Ref<GUIManager> self = this;
    // The coins set off once the icon has faded in. Amount and position are captured by value, so
    // the callback needs nothing from the screen itself.
    FadeImage(icon ? icon->Get<Image>() : nullptr, 1.0f, 0.25f).OnComplete([self, earned, iconPosition] {
        if (self)
            self->AddCollectibleToUI(earned, 100.0f, 1.0f, false, false,
                                     iconPosition + glm::vec3(75.0f, -50.0f, 0.0f));
    });

    SceneObject* rewarded = ChildOf(screen, "ButtonRewarded");
    if (Text* text = TextOf(rewarded, "RewardedMultiplierAmountText"))
        text->text = NumberText::General(m * 4.0f) + "x";
    if (Text* text = TextOf(rewarded, "EarnedAmountTextButtonRewarded"))
        text->text = NumberText::General(c * 4.0f * m);

    // Requests for another state are held off until the button background is visible. The callback
    // lifts the hold and arms the buttons together; before that EndMatchByButton ignores a press.
    _isTransition = true;
    FadeImage(ImageOf(screen, "ButtonBg"), 1.0f, 0.5f).OnComplete([self] {
        if (!self)
            return;
        self->_isTransition = false;
        self->_buttonState = true;
        self->SetGuiActiveState(UIState::SuccessLevel);
    });
    if (rewarded)
        GrowAndPulse(tweens, rewarded->transform);
    FadeImage(ImageOf(screen, "RewardedIcon"), 1.0f, 0.5f);

    SceneObject* normal = ChildOf(screen, "ButtonNormal");
    if (Text* text = TextOf(normal, "NormalMultiplierAmountText"))
        text->text = NumberText::General(m) + "x";
    if (Text* text = TextOf(normal, "EarnedAmountTextButtonNormal"))
        text->text = NumberText::General(c * m);
    // The rewarded button begins to grow at once, the normal one only after
    // NonRewardedButtonDelay.
    if (normal)
        tweens.Scale(normal->transform, glm::vec3(0.65f), 0.5f).SetDelay(NonRewardedButtonDelay);
}

// The counterpart of the success screen without amounts: it holds transitions and arms the buttons
// in the same way, but settles in FailLevel.
void GUIManager::InitLevelFailedSectionUi() {
    SceneObject* screen = _levelFailedSectionUi.get();
    if (!screen || screen->activeSelf())
        return;
    screen->SetActive(true);
    TweenRunner& tweens = engine().tweens;
    FadeImage(ImageOf(screen, "TitleBg"), 1.0f, 0.5f);
    Text* title = TextOf(screen, "TitleText");
    FadeText(title, 1.0f, 0.5f);
    FadeText(TextOf(screen, "SadFace"), 1.0f, 0.5f);
    // Tied to the three entries of FailTexts, as the success title is to its own array.
    if (title)
        title->text = FailTexts[static_cast<std::size_t>(Random::Shared().Range(0, 3))];
    _isTransition = true;
    Ref<GUIManager> self = this;
    FadeImage(ImageOf(screen, "ButtonBg"), 1.0f, 0.5f).OnComplete([self] {
        if (!self)
            return;
        self->_isTransition = false;
        self->_buttonState = true;
        self->SetGuiActiveState(UIState::FailLevel);
    });
    if (SceneObject* rewarded = ChildOf(screen, "ButtonRewarded"))
        GrowAndPulse(tweens, rewarded->transform);
    if (SceneObject* normal = ChildOf(screen, "ButtonNormal"))
        tweens.Scale(normal->transform, glm::vec3(0.65f), 0.5f).SetDelay(NonRewardedButtonDelay);
}

// Takes the screen down if it is up; otherwise it returns before touching the dim panel.
void GUIManager::KillLevelSuccessSectionUi() {
    SceneObject* screen = _levelSuccessSectionUi.get();
    if (!screen || !screen->activeSelf())
        return;
    TweenRunner& tweens = engine().tweens;
    FadeText(TextOf(screen, "TitleText"), 0.0f, 0.25f);
    FadeText(TextOf(screen, "MultiplierAmountText"), 0.0f, 0.25f);
    FadeText(TextOf(screen, "EarnedAmountText"), 0.0f, 0.5f);
    for (const char* name : {"CollectibleIcon", "ButtonBg", "RewardedIcon"})
        FadeImage(ImageOf(screen, name), 0.0f, 0.25f);
    for (const char* name : {"ButtonRewarded", "ButtonNormal"}) {
        if (SceneObject* button = ChildOf(screen, name)) {
            // Ends the endless pulse, or a growth still waiting for its delay, which would
            // otherwise work against the shrink to zero.
            tweens.KillTweensOf(button->transform);
            tweens.Scale(button->transform, glm::vec3(0.0f), 0.25f);
        }
    }
    Ref<SceneObject> section = _levelSuccessSectionUi;
    // The title background takes 0.3 seconds, a little longer than the button shrinks, so the
    // section is switched off after the buttons have gone.
    FadeImage(ImageOf(screen, "TitleBg"), 0.0f, 0.3f).OnComplete([section] {
        if (section)
            section->SetActive(false);
    });
    // DoDimBg refuses to start while the panel is active, so the next result screen depends on
    // this release.
    KillDimBg();
}

void GUIManager::KillLevelFailedSectionUi() {
    SceneObject* screen = _levelFailedSectionUi.get();
    if (!screen || !screen->activeSelf())
        return;
    TweenRunner& tweens = engine().tweens;
    FadeImage(ImageOf(screen, "TitleBg"), 0.0f, 0.25f);
    FadeText(TextOf(screen, "TitleText"), 0.0f, 0.25f);
    FadeText(TextOf(screen, "SadFace"), 0.0f, 0.25f);
    FadeImage(ImageOf(screen, "ButtonBg"), 0.0f, 0.25f);
    if (SceneObject* rewarded = ChildOf(screen, "ButtonRewarded")) {
        tweens.KillTweensOf(rewarded->transform);
        tweens.Scale(rewarded->transform, glm::vec3(0.0f), 0.25f);
    }
    Ref<SceneObject> section = _levelFailedSectionUi;
    // The normal button's shrink is the longest tween here and closes the section when it ends.
    // Without that button no completion would come, so the section is switched off directly.
    if (SceneObject* normal = ChildOf(screen, "ButtonNormal")) {
        tweens.KillTweensOf(normal->transform);
        tweens.Scale(normal->transform, glm::vec3(0.0f), 0.3f).OnComplete([section] {
            if (section)
                section->SetActive(false);
        });
    } else {
        section->SetActive(false);
    }
    KillDimBg();
}

void GUIManager::LevelSuccessButtons(ButtonType buttonType) {
    EndMatchByButton(buttonType, [this] { levelManager->OnLevelSuccess(); });
}

void GUIManager::LevelFailButtons(ButtonType buttonType) {
    EndMatchByButton(buttonType, [this] { levelManager->OnLevelFail(); });
}

// Runs the way out of a result screen for both outcomes; bookLevel is the one step that differs.
// It is called before this method returns, so the callers' lambdas may capture this directly.
void GUIManager::EndMatchByButton(ButtonType buttonType, const std::function<void()>& bookLevel) {
    if (!_buttonState)
        return;
    // Disarmed before anything else, so a double press ends the session and books the level only
    // once.
    _buttonState = false;
    if (buttonType != ButtonType::Rewarded && buttonType != ButtonType::Normal)
        throw std::out_of_range("buttonType: " + std::to_string(static_cast<int>(buttonType)) +
                                " is not a ButtonType");
    gameplayManager->EndSession();
    bookLevel();
    // Comes after the booking because SetUIState reads level and coins from PlayerPreferences. The
    // request is not dropped on account of the result screen, whose callback lifts its hold before
    // arming the buttons.
    SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
    audioManager->PlaySfx("Button", 1.0f);
}
