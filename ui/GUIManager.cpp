#include "ui/GUIManager.h"

#include <stdexcept>

#include "core/MatchTrace.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/tween/ColorTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/PlayerPreferences.h"
#include "services/AnimationManager.h"
#include "services/ResourceLoader.h"

namespace {
std::shared_ptr<Sprite> RequireSprite(AssetStore& assets, const std::string& path) {
    auto sprite = assets.Load<Sprite>(path);
    if (!sprite)
        throw FileNotFoundError(path + ".png: sprite missing from the assets");
    return sprite;
}
}  // namespace

SceneObject* GUIManager::ChildOf(SceneObject* parent, const std::string& name) {
    if (!parent)
        return nullptr;
    Transform* child = parent->transform.Child(name);
    return child ? &child->object() : nullptr;
}

Text* GUIManager::TextOf(SceneObject* parent, const std::string& name) const {
    SceneObject* child = ChildOf(parent, name);
    return child ? child->FindInDescendants<Text>() : nullptr;
}

Image* GUIManager::ImageOf(SceneObject* parent, const std::string& name) const {
    SceneObject* child = ChildOf(parent, name);
    return child ? child->Get<Image>() : nullptr;
}

TweenHandle GUIManager::FadeText(Text* text, float alpha, float duration) {
    return text ? TweenAlpha(engine().tweens, *text, alpha, duration) : TweenHandle();
}

TweenHandle GUIManager::FadeImage(Image* image, float alpha, float duration) {
    return image ? TweenAlpha(engine().tweens, *image, alpha, duration) : TweenHandle();
}

void GUIManager::SetGuiActiveState(UIState state) {
    if (guiActiveState == state)
        return;
    guiActiveState = state;
    if (MatchTrace::on())
        MatchTrace::Write("ui_state", {{"value", std::string(ToString(state))}});
}

glm::vec3 GUIManager::ScreenPointOf(glm::vec3 world) const {
    Camera* camera = _mainCamera ? _mainCamera->Get<Camera>() : nullptr;
    return camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
}

void GUIManager::OnCreate() {
    RootManager::uiManager = this;
    Display& display = engine().display;
    int width = display.width();
    int height = display.height();
    display.SetVSync(false);
    display.SetTargetFrameRate(60);
    display.SetResolution(
        480, static_cast<int>(static_cast<float>(height) / static_cast<float>(width) * 480.0f), true, 60);

    SceneObject* safeArea = ChildOf(&object(), "SafeArea");
    _mainCamera = scene().FindTagged("MainCamera");
    AssetStore& assets = engine().assets;
    _levelCompletedSprite = RequireSprite(assets, "Canvas/levelCompleted");
    _levelNextSprite = RequireSprite(assets, "Canvas/levelNext");
    _levelCurrentSprite = RequireSprite(assets, "Canvas/levelCurrent");
    _flyingIconTemplate = ResourceLoader::LoadPrefab(assets, "Prefabs/UI/FlyingCoin");

    _dimBgPanel = ChildOf(safeArea, "DIMBg");
    _controllerUi = ChildOf(safeArea, "ControllerSection");
    _levelsSectionUi = ChildOf(safeArea, "LevelsSection");
    _levelSuccessSectionUi = ChildOf(&object(), "LevelSuccessSection");
    popupText = TextOf(&object(), "PopUpText");
    playersLeft = TextOf(&object(), "PlayersLeft");
    _levelFailedSectionUi = ChildOf(&object(), "LevelFailedSection");
    _levelProgressSectionUi = ChildOf(safeArea, "CurrentLevelProgress");
    if (_levelProgressSectionUi)
        _levelProgressBar = _levelProgressSectionUi->FindInDescendants<Slider>();
    _collectibleUi = ChildOf(safeArea, "CollectibleSection");
    _collectibleUiBg = ChildOf(_collectibleUi.get(), "CollectibleBG");
    _collectibleUiText = ChildOf(_collectibleUi.get(), "CollectibleText");
    _collectibleUiIcon = ChildOf(_collectibleUi.get(), "CollectibleIcon");
    auto button = [](SceneObject* section, const char* name) -> Ref<Button> {
        SceneObject* child = ChildOf(section, name);
        return child ? child->Get<Button>() : nullptr;
    };
    rewardedSuccessButton = button(_levelSuccessSectionUi.get(), "ButtonRewarded");
    normalSuccessButton = button(_levelSuccessSectionUi.get(), "ButtonNormal");
    rewardedFailButton = button(_levelFailedSectionUi.get(), "ButtonRewarded");
    normalFailButton = button(_levelFailedSectionUi.get(), "ButtonNormal");

    Ref<GUIManager> self = this;
    auto listen = [self](Ref<Button>& target, auto handler) {
        if (target)
            target->onClick.AddListener([self, handler] {
                if (self)
                    handler(*self);
            });
    };
    listen(rewardedSuccessButton, [](GUIManager& ui) { ui.LevelSuccessButtons(ButtonType::Rewarded); });
    listen(normalSuccessButton, [](GUIManager& ui) { ui.LevelSuccessButtons(ButtonType::Normal); });
    listen(rewardedFailButton, [](GUIManager& ui) { ui.LevelFailButtons(ButtonType::Rewarded); });
    listen(normalFailButton, [](GUIManager& ui) { ui.LevelFailButtons(ButtonType::Normal); });
}

void GUIManager::OnFirstFrame() {
    LoadManagers();
    SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
}

void GUIManager::OnFrame() {
    if (engine().input.KeyPressed(Key::G))
        PopText("asd" + std::to_string(engine().clock.unscaledDeltaTime), false, "#FFFFFF");
}

void GUIManager::SetUIState(UIState uiState, bool delayBeforeTransition, float levelCoinCollectedAmount,
                            float gainedMultiplier) {
    if (_isTransition)
        return;
    _currentLevel = PlayerPreferences::Instance().GetLevel();
    _currentCoinAmount = PlayerPreferences::Instance().coins();
    float delay = delayBeforeTransition ? 0.25f : 0.1f;
    Ref<GUIManager> self = this;
    switch (uiState) {
        case UIState::MainMenu:
            KillLevelProgressSection();
            KillLevelSuccessSectionUi();
            KillLevelFailedSectionUi();
            if (playersLeft)
                TweenAlpha(engine().tweens, *playersLeft, 0.0f, 1.0f);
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
        case UIState::InGame:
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
                    if (self->playersLeft)
                        TweenAlpha(self->engine().tweens, *self->playersLeft, 1.0f, 1.0f);
                },
                delay);
            break;
        case UIState::FailLevel:
            DoDimBg([self] {
                if (self)
                    self->InitLevelFailedSectionUi();
            });
            break;
        case UIState::SuccessLevel:
            DoDimBg([self, levelCoinCollectedAmount, gainedMultiplier] {
                if (self)
                    self->InitLevelSuccessSectionUi(levelCoinCollectedAmount, gainedMultiplier);
            });
            break;
        default:
            throw std::out_of_range("uiState: " + std::to_string(static_cast<int>(uiState)) +
                                    " is not a state to enter");
    }
}

void GUIManager::DoDimBg(std::function<void()> doOnComplete) {
    if (!_dimBgPanel || _dimBgPanel->activeSelf())
        return;
    _dimBgPanel->SetActive(true);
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
    if (!image) {
        panel->SetActive(false);
        return;
    }
    TweenAlpha(engine().tweens, *image, 0.0f, DimDuration).OnComplete([panel] {
        if (panel)
            panel->SetActive(false);
    });
}

void GUIManager::SetPlayersLeft(int players) {
    if (!playersLeft)
        return;
    if (players == -1) {
        TweenAlpha(engine().tweens, *playersLeft, 0.0f, 0.5f);
        return;
    }
    playersLeft->text = std::to_string(players) + " Players Left";
}

void GUIManager::UpdateRacingPos(int playerPos) {
    if (!_levelProgressSectionUi || !_levelProgressSectionUi->activeSelf() || gameType != GameType::Race)
        return;
    const char* suffix = "th";
    if (playerPos == 1)
        suffix = "st";
    else if (playerPos == 2)
        suffix = "nd";
    else if (playerPos == 3)
        suffix = "rd";
    std::string text = "<size=55>" + std::to_string(playerPos) + "</size><size=9> </size>" + suffix;
    Text* label = TextOf(_levelProgressSectionUi.get(), "RaceTypeLevelText");
    if (!label || label->text == text)
        return;
    TweenRunner& tweens = engine().tweens;
    tweens.CompleteTweensOf(label->transform());
    tweens.Scale(label->transform(), label->transform().localScale(), 0.35f).From(glm::vec3(1.5f));
    label->text = text;
}

Slider* GUIManager::LevelProgressBar() const {
    return _levelProgressBar.get();
}

void GUIManager::KillObjAnimLoop(const std::string& animName) {
    engine().tweens.Rewind(animName);
    engine().tweens.Kill(animName);
}
