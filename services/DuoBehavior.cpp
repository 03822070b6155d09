/*
 * Connects a behaviour to its match: manager references are copied once by LoadManagers, so later
 * registry changes go unnoticed, while trace and events are looked up at each call.
 */
#include "services/DuoBehavior.h"

#include "services/MatchContext.h"

void DuoBehavior::LoadManagers() {
    const RootManager& slots = MatchContext::Of(engine()).registry;
    uiManager = slots.uiManager;
    levelManager = slots.levelManager;
    audioManager = slots.audioManager;
    animManager = slots.animManager;
    gameplayManager = slots.gameplayManager;
}

MatchTrace& DuoBehavior::trace() const {
    return MatchContext::Of(engine()).trace;
}

MatchEvents& DuoBehavior::events() const {
    return MatchContext::Of(engine()).events;
}
