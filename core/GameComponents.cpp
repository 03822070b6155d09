#include "core/GameComponents.h"

#include "core/GamePlayManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/PlatformComponents.h"
#include "progression/LevelManager.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "ui/GUIManager.h"

void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterPlatformComponents(registry);
    registry.Register<LevelManager>("LevelManager");
    registry.Register<GamePlayManager>("GamePlayManager");
    registry.Register<GUIManager>("GUIManager");
    registry.Register<AudioManager>("AudioManager");
    registry.Register<AnimationManager>("AnimationManager");
}
