#pragma once

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "services/RootManager.h"

class MatchEvents;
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
    // The events of the match this behaviour plays in.
    MatchEvents& events() const;
    // The trace of that game, for lines that are not match events.
    MatchTrace& trace() const;
};
