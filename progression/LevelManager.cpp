/*
 * Carries the player from one level to the next. Finishing a level updates the stored counters,
 * publishes the result and starts a routine that later rebuilds whatever level is then stored.
 * That rebuild goes through gameplayManager, which LoadManagers fills in the first-frame step.
 */
#include "progression/LevelManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "progression/PlayerPreferences.h"
#include "services/MatchContext.h"
#include "services/MatchEvents.h"
#include "services/MatchRules.h"

void LevelManager::OnCreate() {
    MatchContext::Of(engine()).registry.levelManager = this;
    InitWithLevel(PlayerPreferences::Of(engine()).GetLevel());
}

int LevelManager::GetRealLevelToPlay(int level) {
    // With five templates, level 5 gives (4 % 5) + 1 = 5 and level 6 wraps to 1. Level 0 would
    // give 0, so levels must start at 1.
    return ((level - 1) % numLevels) + 1;
}

void LevelManager::InitWithLevel(int level) {
    _currentLevel = level;
    _realLevel = GetRealLevelToPlay(level);
}

void LevelManager::ResetLevel(int level) {
    InitWithLevel(level);
    gameplayManager->SetupGame(_realLevel);
}

void LevelManager::GainCoins(int count) {
    PlayerPreferences::Of(engine()).GainCoins(count);
}

void LevelManager::OnLevelStart() {
    events().Publish(LevelStarted{std::to_string(_currentLevel)});
}

void LevelManager::OnLevelSuccess() {
    PlayerPreferences::Of(engine()).IncreaseLevel();
    PlayerPreferences::Of(engine()).IncreaseWinCount();
    // _currentLevel still names the level just won, as only the delayed rebuild moves it on.
    events().Publish(LevelFinished{true, 1.0f, std::to_string(_currentLevel)});
    StartRoutine(PrepareNewLevel());
}

void LevelManager::OnLevelFail() {
    PlayerPreferences::Of(engine()).IncreaseLoseCount();
    events().Publish(LevelFinished{false, 0.0f, std::to_string(_currentLevel)});
    StartRoutine(PrepareNewLevel());
}

void LevelManager::OnLevelEnd() {
    StartRoutine(PrepareNewLevel());
}

Routine LevelManager::PrepareNewLevel() {
    co_await WaitRealSeconds{0.2f};
    ResetLevel(PlayerPreferences::Of(engine()).GetLevel());
}
