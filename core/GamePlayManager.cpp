#include "core/GamePlayManager.h"

void GamePlayManager::OnCreate() {
    RootManager::gameplayManager = this;
}

void GamePlayManager::OnFirstFrame() {
    LoadManagers();
}
