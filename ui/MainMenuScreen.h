#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/tween/TweenRunner.h"
#include "services/MatchDisplay.h"
#include "services/UIState.h"

class GUIManager;
class WorldText;
struct Sprite;

// The main menu's overlays: the levels strip, with the world's name labels it covers kept hidden while it
// shows, and the controls hint with its looping finger. It owns those widgets and the strip's sprites;
// its owner keeps the state the strip settles into and the transition guard.
class MainMenuScreen {
public:
    explicit MainMenuScreen(GUIManager& owner) : _ui(owner) {}

    // Loads the strip's sprites and finds the menu's widgets under the safe area.
    void Bind(SceneObject* safeArea, Ref<SceneObject> camera);

    // Shows the strip around level; settles the owner in the main menu once its shine has faded in.
    void InitLevelsSection(int level);
    void KillLevelsSection();
    void InitControlsSection();
    void KillControlsSection();
    // Hides every name in the world while `hidden` (a close-up of the player's character is on, where a
    // bot's name kept on the screen would float beside the look), and brings them back, but for those
    // under the shown strip, once it is not.
    void HideEveryName(bool hidden);

private:
    // Hides the names the strip covers, or with `every` all of them.
    void HideNames(bool every);
    void ShowNamesUnderStrip();

    GUIManager& _ui;
    Ref<SceneObject> _camera;
    ControllerType _controllerType = ControllerType::DragFourWays;
    Ref<SceneObject> _controllerUi;
    TweenHandle _fingerSeq;
    std::shared_ptr<Sprite> _levelCompletedSprite;
    std::shared_ptr<Sprite> _levelNextSprite;
    std::shared_ptr<Sprite> _levelCurrentSprite;
    Ref<SceneObject> _levelsSectionUi;
    Ref<SceneObject> _collectibleUi;  // the counter, whose place the labels must also keep clear of
    // Name labels in the world that the shown levels strip covers (or a close-up hides), hidden with their
    // alphas to restore.
    std::vector<std::pair<Ref<WorldText>, float>> _namesUnderStrip;
    bool _everyNameHidden = false;

    static constexpr int LevelCount = 5;
    static constexpr const char* ControllerUiTitle = "DRAG TO MOVE";
    static constexpr float ControlSectionFadeInDuration = 0.5f;
    static constexpr float ControllerUiFingerSpeed = 1.0f;
    static constexpr float LevelsAnimDuration = 0.25f;
    static constexpr bool BossLevelActive = true;
    static constexpr bool KeysLevelsActive = true;
    static constexpr int KeyLevelsDivider = 2;
};
