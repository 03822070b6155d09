#pragma once

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "services/RootManager.h"

class MatchTrace;

// The base of every gameplay behaviour that talks to the managers: it caches the five registry slots
// once, at the start of its first-frame step, and reaches the managers only through these fields.
class DuoBehavior : public Component {
public:
    Ref<MatchDisplay> uiManager;
    Ref<LevelProgress> levelManager;
    Ref<AudioManager> audioManager;
    Ref<AnimationManager> animManager;
    Ref<MatchRules> gameplayManager;

    // Copies the registry's slots, empty ones included.
    void LoadManagers();
    // The trace of the game this behaviour plays in.
    MatchTrace& trace() const;
};
