#pragma once

#include "platform/scene/Ref.h"

class LevelProgress;
class MatchDisplay;
class AudioManager;
class MatchRules;
class AnimationManager;

// The registry of the five managers, one per game (in its match context). Each manager stores itself
// here first thing in its creation step; every other behaviour copies the slots once, in its first-frame
// step (DuoBehavior::LoadManagers). The slots are weak, so a torn-down scene leaves them empty rather
// than dangling. Behaviours see the level, interface and gameplay managers through the narrow faces they
// need; the managers themselves implement those faces.
struct RootManager {
    Ref<LevelProgress> levelManager;
    Ref<MatchDisplay> uiManager;
    Ref<AudioManager> audioManager;
    Ref<MatchRules> gameplayManager;
    Ref<AnimationManager> animManager;
};
