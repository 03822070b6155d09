#include "progression/LevelManager.h"

void LevelManager::OnCreate() {
    RootManager::levelManager = this;
}

void LevelManager::OnFirstFrame() {
    LoadManagers();
}
