#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/tween/TweenRunner.h"
#include "services/MatchDisplay.h"
#include "services/UIState.h"

class GUIManager;
class Text;
class Slider;
class Template;

// The in-game display: the coin counter with its flying icons, the pop text, the floating +N text, the
// players-left label and the level progress section. It owns those widgets and their running routines;
// its owner keeps the state they settle into and the transition guard.
class Hud {
public:
    explicit Hud(GUIManager& owner) : _ui(owner) {}

    // Finds the display's widgets on the canvas and loads the flying coin.
    void Bind(SceneObject& canvasRoot, SceneObject* safeArea, Ref<SceneObject> camera);
    void SetPlayer(Ref<SceneObject> player) { _player = std::move(player); }

    // Fades the players-left label to alpha.
    void FadePlayersLeft(float alpha, float duration);
    // Shows "N Players Left" ("1 Player Left"), or fades the label out for -1.
    void SetPlayersLeft(int players);
    void UpdateRacingPos(int playerPos);
    Slider* LevelProgressBar() const;

    // Counts the counter up by amountToAdd, or to countTo when given (never down), while coins fly to it
    // from the player or fromPosition.
    void AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier,
                            bool centerPlayer, glm::vec3 fromPosition,
                            std::optional<int> countTo = std::nullopt);
    // Finishes a running count-up, then counts on to total over duration; never down.
    void CountCoinsUpTo(int total, float duration);
    // The counter's bump when a coin lands.
    void CollectibleUpdatedAnim();
    // Shows the counter at coins.
    void InitCollectibleSection(int coins);
    void ResetCoinNumerator(int amount);
    void KillCollectibleSection();
    // Pops a text; under the dim panel it goes to the trace only.
    void PopText(std::optional<std::string> popText, bool repeatAnim, const std::string& textColor);
    void KillPopText();
    // Takes the pop text off the screen at once, its running animation with it.
    void HidePopText();
    void AddFloatingText(float amountToAdd, float textAnimDuration, glm::vec3 textStartPos);
    void FloatingTextComplete();
    // Shows the progress section for level; settles the owner in game once it has faded in.
    void InitLevelProgressSection(int level);
    void KillLevelProgressSection();

private:
    // The pop text's first scale, as large as 1.5 while the text still fits across the safe area; never
    // below its resting size.
    float PopTextStartScale();

    GUIManager& _ui;
    Ref<SceneObject> _camera;
    Ref<SceneObject> _player;
    bool _floatingTextOnGoing = false;
    bool _popTextOnGoing = false;
    Ref<Text> _popupText;
    Ref<Text> _playersLeft;
    Ref<SceneObject> _levelProgressSectionUi;
    GameType _gameType = GameType::Normal;
    Ref<Slider> _levelProgressBar;
    Ref<SceneObject> _collectibleUi;
    Ref<SceneObject> _collectibleUiText;
    Ref<SceneObject> _collectibleUiBg;
    Ref<SceneObject> _collectibleUiIcon;
    std::shared_ptr<Template> _flyingIconTemplate;  // a copy of the counter's icon, for the flying coins
    RoutineHandle _killPopTextCall;
    RoutineHandle _floatingTextCompleteCall;

    static constexpr float AddCollectibleAnimDuration = 1.5f;
    static constexpr float DefaultCollectibleSpreadFactor = -200.0f;
    static constexpr int MaxIconAmount = 1;
};
