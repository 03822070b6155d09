#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/MatchRules.h"

class Template;
class CharMovement;
class CharAnimator;
class CharCollecter;
class RigidBody;
class ParticleEffect;
class Bot;
class FollowCamera;
struct CameraNoise;
class NavSurface;
class BombIndicators;
class GUIManager;

// Owns one match: builds the level with the player and the bots, hands out the bomb and counts it down,
// takes eliminated characters out of play, ends the match in the dead or win stage, and tears it down.
// Set-up and teardown live in GamePlayManager.cpp, the bomb cycle in GamePlayManager.Bomb.cpp, the
// outcome in GamePlayManager.Outcome.cpp and the dressing of the characters in GamePlayManager.Looks.cpp.
class GamePlayManager : public MatchRules {
public:
    Ref<RigidBody> playerRigidbody;
    Ref<SceneObject> bomb;
    Ref<FollowCamera> mainVCAM;
    CameraNoise* mainVCAMshake = nullptr;  // the rig's noise stage; the rig lives as long as the scene

    static void Describe(FieldTable<GamePlayManager>& t) {
        t.Field("bombExplosionTime",
                static_cast<int GamePlayManager::*>(&GamePlayManager::bombExplosionTime));
    }

    Ref<SceneObject> world() const { return _world; }
    SceneState state() const override { return _state; }
    const Template& Prefab(const std::string& key) const override;
    void SetState(SceneState state);
    const std::vector<Ref<Bot>>& botsInPlay() const { return bots; }
    int coinsThisMatch() const { return numCoins; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override { RunBombCounter(); }

    // Loads the match templates.
    void LoadResources();
    // Builds real level `level` (1 to 5): the player, the level, its navigation, spawn points and bots.
    void SetupGame(int level) override;
    // Credits the match's coins and destroys the level and the player's copy.
    void EndSession() override;
    // Credits `coins` in place of the match's own count and destroys the level and the player's copy.
    void EndSession(int coins) override;
    // Rebuilds the navigation surface so that moved scenery counts.
    void UpdateNavmesh() override;
    void PreloadVfxs();
    void SpawnVfx(const std::string& vfxKey, glm::vec3 pos, float duration, Transform* parent = nullptr);

    // Dresses the player in look `worn` (the free one for an index out of range) and each bot in a look of
    // its own (see BotLook).
    void DressCharacters(int worn);
    // The template path of look `look`, an index into Looks().
    static std::string LookPath(int look);

    // The bomb cycle.
    void StartGame() override;
    void ShowLook(int look) override;
    void FrameShownLook(Ref<UiRect> frame) override;
    bool LookFramed() const override;
    void BombExploded() override;

    // The outcome.
    void Kill(SceneObject& character) override;
    void Die() override;
    void RunWinStage();
    void GainCoin(glm::vec3 pos) override;
    void CamShake(float shakePower, float shakeDuration, float shakeSpeed) override;
    // The name the level gave a character, which outlasts the death mark "dead".
    std::string CharacterName(const SceneObject& character) const override;

private:
    // Tests read the match's private state, and set the multiplier, through this.
    friend struct GamePlayManagerProbe;

    // The interface manager in full: the match drives its states and displays.
    GUIManager& ui() const;

    void StartBombCirculation(int duration, bool shouldStonePlayers);
    Routine CirculateBomb(int bombTargetIndex, float curTime, int totalTime, int lastSecond,
                          float lastWaitTime);
    void ReleaseBomb();
    void RunBombCounter();
    SceneObject& RequireChild(SceneObject& parent, const char* childName, const std::string& where) const;
    void ShowPointer(bool visible);
    // `look` when it is one, else the free look.
    int KnownLook(int look) const;
    void Dress(SceneObject& character, int look);
    // Dresses the bots in their own looks, all but the one wearing `shown`, which takes the worn look.
    void DressBotsAround(int shown);
    // Points the camera's close-up at the player as the look on now stands, when a frame is given.
    void FramePlayer();
    // Schedules `action` for this match only: torn down by then, the match drops it.
    void CallAfterInMatch(std::function<void()> action, float delay);

    std::map<std::string, std::shared_ptr<Template>> prefabs;
    std::vector<std::shared_ptr<Template>> lookTemplates;  // by index into Looks()
    int playerLook = 0;                                    // the look the player has on now
    std::vector<int> botLooks;                             // the look each bot has on now, -1 for none yet
    Ref<UiRect> lookFrame;                                 // where the camera frames a shown look
    glm::vec3 playerSpawnPoint{0.0f, 0.205f, -3.46612f};
    std::map<std::string, std::shared_ptr<Template>> vfxs;
    Ref<CharMovement> movement;
    Ref<CharAnimator> animator;
    Ref<CharCollecter> collecter;
    Ref<SceneObject> _world;
    Ref<ParticleEffect> coinVfx;
    SceneState _state = SceneState::MainMenu;
    int numCoins = 0;
    float bonusMultiplier = 1.0f;
    float bombCounter = 0.0f;
    float secondCounter = 0.0f;
    std::vector<Ref<Bot>> bots;
    std::shared_ptr<std::vector<glm::vec3>> spawnPoints = std::make_shared<std::vector<glm::vec3>>();
    Ref<NavSurface> navMesh;
    Ref<BombIndicators> bombPointer;
    std::map<const SceneObject*, std::string> characterNames;
    int matchNumber = 0;  // counts teardowns, so that late calls know their match is gone
};
