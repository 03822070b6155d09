#pragma once

#include "core/RootManager.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

// The base of every gameplay behaviour that talks to the managers: it caches the five registry slots
// once, at the start of its first-frame step, and reaches the managers only through these fields.
class DuoBehavior : public Component {
public:
    Ref<GUIManager> uiManager;
    Ref<LevelManager> levelManager;
    Ref<AudioManager> audioManager;
    Ref<AnimationManager> animManager;
    Ref<GamePlayManager> gameplayManager;

    // Copies the registry's slots, empty ones included.
    void LoadManagers() {
        uiManager = RootManager::uiManager;
        levelManager = RootManager::levelManager;
        audioManager = RootManager::audioManager;
        animManager = RootManager::animManager;
        gameplayManager = RootManager::gameplayManager;
    }
};
