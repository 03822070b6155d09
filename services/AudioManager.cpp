#include "services/AudioManager.h"

void AudioManager::OnCreate() {
    RootManager::audioManager = this;
}

void AudioManager::OnFirstFrame() {
    LoadManagers();
}
