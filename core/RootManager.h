#pragma once

#include "platform/scene/Ref.h"

class LevelManager;
class GUIManager;
class AudioManager;
class GamePlayManager;
class AnimationManager;

// The registry of the five managers. Each manager stores itself here first thing in its creation step;
// every other behaviour copies the slots once, in its first-frame step (DuoBehavior::LoadManagers).
// The slots are weak, so a torn-down scene leaves them empty rather than dangling.
struct RootManager {
    static inline Ref<LevelManager> levelManager;
    static inline Ref<GUIManager> uiManager;
    static inline Ref<AudioManager> audioManager;
    static inline Ref<GamePlayManager> gameplayManager;
    static inline Ref<AnimationManager> animManager;
};
