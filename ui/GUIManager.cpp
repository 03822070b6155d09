#include "ui/GUIManager.h"

void GUIManager::OnCreate() {
    RootManager::uiManager = this;
}

void GUIManager::OnFirstFrame() {
    LoadManagers();
}
