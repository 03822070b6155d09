/*
 * Ties the component types to the strings that templates know them by. One call fills a single
 * registry, the engine layer's types first and the game's own after them. Each game type is passed
 * as a template argument, so a new component takes both its header and a line with its key. A
 * component that code adds itself, as ShowLook adds ShowOffTurn, can do without a key here.
 */
#include "core/GameComponents.h"

#include "characters/AnimationEventController.h"
#include "characters/AttachPos.h"
#include "characters/Bomb.h"
#include "characters/BombIndicators.h"
#include "characters/BombZoneController.h"
#include "characters/Bot.h"
#include "characters/CharAnimator.h"
#include "characters/CharCollecter.h"
#include "characters/CharMovement.h"
#include "characters/CoinAnimationController.h"
#include "characters/FaceCamera.h"
#include "characters/FeetFadeOut.h"
#include "characters/NameLabel.h"
#include "characters/Rotate.h"
#include "characters/TriggerController.h"
#include "core/GamePlayManager.h"
#include "look/LevelMood.h"
#include "look/Outfit.h"
#include "look/SmoothMesh.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/PlatformComponents.h"
#include "progression/LevelManager.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "ui/GUIManager.h"
#include "ui/UISafeArea.h"

void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterPlatformComponents(registry);
    // The key is a string apart from the C++ name: renaming a class leaves templates working as
    // long as its key stays, while a changed key must be changed in the templates too.
    registry.Register<LevelManager>("LevelManager");
    registry.Register<GamePlayManager>("GamePlayManager");
    registry.Register<GUIManager>("GUIManager");
    registry.Register<AudioManager>("AudioManager");
    registry.Register<AnimationManager>("AnimationManager");
    registry.Register<Bomb>("Bomb");
    registry.Register<CharCollecter>("CharCollecter");
    registry.Register<TriggerController>("TriggerController");
    registry.Register<CharMovement>("CharMovement");
    registry.Register<Bot>("Bot");
    registry.Register<CharAnimator>("CharAnimator");
    registry.Register<AnimationEventController>("AnimationEventController");
    registry.Register<FeetFadeOut>("FeetFadeOut");
    registry.Register<BombZoneController>("BombZoneController");
    registry.Register<BombIndicators>("BombIndicators");
    registry.Register<NameLabel>("NameLabel");
    registry.Register<Rotate>("Rotate");
    registry.Register<AttachPos>("AttachPos");
    registry.Register<FaceCamera>("FaceCamera");
    registry.Register<CoinAnimationController>("CoinAnimationController");
    // The key leaves out the namespace, so templates write plain LevelMood.
    registry.Register<Entities::LevelMood>("LevelMood");
    registry.Register<SmoothMesh>("SmoothMesh");
    registry.Register<Outfit>("Outfit");
    registry.Register<UISafeArea>("UISafeArea");
}
