#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "core/DuoBehavior.h"
#include "platform/tween/TweenRunner.h"
#include "ui/UIState.h"

class Text;
class Image;
class Slider;
class Button;
struct Sprite;
class Template;

// Owns everything on the interface canvas: the main menu (levels strip and controls hint), the in-game
// display (coin counter, pop text, players-left label) and the result screens, behind one state machine.
// Split by section: the state machine here, the display in GUIManager.Hud.cpp, the result screens in
// GUIManager.Results.cpp and the main menu in GUIManager.Menu.cpp.
class GUIManager : public DuoBehavior {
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
    // Shows "N Players Left", or fades the label out for -1.
    void SetPlayersLeft(int players);
    void SetPlayer(Transform* player) {
        _playerTransform = player ? Ref<SceneObject>(player->object()) : nullptr;
    }
    void UpdateRacingPos(int playerPos);
    Slider* LevelProgressBar() const;

    // The heads-up display.
    void AddCollectibleToUI(int amountToAdd = 1, float iconSpreadFactor = -200.0f,
                            float animSpeedMultiplier = 1.0f, bool textActive = true,
                            bool centerPlayer = true, glm::vec3 fromPosition = glm::vec3(0.0f));
    void CollectibleUpdatedAnim();
    void InitCollectibleSection();
    void ResetCoinNumerator(int amount = 0);
    void KillCollectibleSection();
    void PopText(std::optional<std::string> popText = std::nullopt, bool repeatAnim = false,
                 const std::string& textColor = "#FFFFFF");
    void KillPopText();
    void AddFloatingText(float amountToAdd, float textAnimDuration, glm::vec3 textStartPos);
    void FloatingTextComplete();
    void InitLevelProgressSection();
    void KillLevelProgressSection();

    // The result screens.
    void InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier);
    void InitLevelFailedSectionUi();
    void KillLevelSuccessSectionUi();
    void KillLevelFailedSectionUi();
    void LevelSuccessButtons(ButtonType buttonType);
    void LevelFailButtons(ButtonType buttonType);

    // The main menu.
    void InitLevelsSection();
    void KillLevelsSection();
    void InitControlsSection();
    void KillControlsSection();

    // Shared by the sections.
    void DoDimBg(std::function<void()> doOnComplete = nullptr);
    void KillDimBg();
    void GuiActiveState(bool activeState, SceneObject& guiName) { guiName.SetActive(activeState); }
    void KillObjAnimLoop(const std::string& animName);

    bool buttonsArmed() const { return _buttonState; }
    bool inTransition() const { return _isTransition; }

    const std::array<const char*, 4> SuccessTexts = {"Great!", "Awesome!", "Perfect!", "Success!"};
    const std::array<const char*, 3> FailTexts = {"Unlucky", "Failed", "Try Again"};

private:
    void SetGuiActiveState(UIState state);
    // What both result screens' buttons do: the first accepted click ends the match, books the level and
    // returns to the main menu.
    void EndMatchByButton(ButtonType buttonType, const std::function<void()>& bookLevel);
    glm::vec3 ScreenPointOf(glm::vec3 world) const;
    static SceneObject* ChildOf(SceneObject* parent, const std::string& name);
    Text* TextOf(SceneObject* parent, const std::string& name) const;
    Image* ImageOf(SceneObject* parent, const std::string& name) const;
    TweenHandle FadeText(Text* text, float alpha, float duration);
    TweenHandle FadeImage(Image* image, float alpha, float duration);

    int _currentLevel = 1;
    int _currentCoinAmount = 0;
    Ref<SceneObject> _mainCamera;
    Ref<SceneObject> _playerTransform;
    bool _isTransition = false;
    bool _floatingTextOnGoing = false;
    bool _popTextOnGoing = false;
    Ref<Text> popupText;
    Ref<Text> playersLeft;
    Ref<Button> rewardedSuccessButton;
    Ref<Button> rewardedFailButton;
    Ref<Button> normalSuccessButton;
    Ref<Button> normalFailButton;
    bool _buttonState = false;
    Ref<SceneObject> _levelFailedSectionUi;
    Ref<SceneObject> _levelSuccessSectionUi;
    Ref<SceneObject> _levelProgressSectionUi;
    GameType gameType = GameType::Normal;
    Ref<Slider> _levelProgressBar;
    Ref<SceneObject> _collectibleUi;
    Ref<SceneObject> _collectibleUiText;
    Ref<SceneObject> _collectibleUiBg;
    Ref<SceneObject> _collectibleUiIcon;
    ControllerType controllerType = ControllerType::DragFourWays;
    Ref<SceneObject> _controllerUi;
    TweenHandle _fingerSeq;
    std::shared_ptr<Sprite> _levelCompletedSprite;
    std::shared_ptr<Sprite> _levelNextSprite;
    std::shared_ptr<Sprite> _levelCurrentSprite;
    Ref<SceneObject> _levelsSectionUi;
    Ref<SceneObject> _dimBgPanel;
    std::shared_ptr<Template> _flyingIconTemplate;  // a copy of the counter's icon, for the flying coins
    RoutineHandle _killPopTextCall;
    RoutineHandle _floatingTextCompleteCall;

    static constexpr int LevelCount = 5;
    static constexpr float UiNotSpecificAnimDuration = 0.5f;
    static constexpr float NonRewardedButtonDelay = 1.5f;
    static constexpr float RewardedCoinMultiplier = 4.0f;
    static constexpr float AddCollectibleAnimDuration = 1.5f;
    static constexpr float DefaultCollectibleSpreadFactor = -200.0f;
    static constexpr int MaxIconAmount = 1;
    static constexpr const char* ControllerUiTitle = "DRAG TO MOVE";
    static constexpr float ControlSectionFadeInDuration = 0.5f;
    static constexpr float ControllerUiFingerSpeed = 1.0f;
    static constexpr float LevelsAnimDuration = 0.25f;
    static constexpr bool BossLevelActive = true;
    static constexpr bool KeysLevelsActive = true;
    static constexpr int KeyLevelsDivider = 2;
    static constexpr float DimDuration = 0.25f;
    static constexpr float DimAmount = 0.5f;
};
