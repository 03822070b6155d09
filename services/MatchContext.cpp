/*
 * Finds the game state attached to an engine, making a MatchContext when there is none and
 * throwing when the engine holds another type.
 */
#include "services/MatchContext.h"

#include <stdexcept>

#include "platform/engine/Engine.h"

MatchContext& MatchContext::Of(Engine& engine) {
    if (!engine.game)
        engine.game = std::make_unique<MatchContext>();
    auto* context = dynamic_cast<MatchContext*>(engine.game.get());
    if (!context)
        throw std::logic_error("MatchContext::Of: the engine runs another kind of game");
    return *context;
}
