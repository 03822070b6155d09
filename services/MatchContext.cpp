/*
 * Ties a match to its engine: the context is created when first asked for and forwards level
 * results and look purchases from the match's events to the engine's analytics sink. The
 * subscription keeps a raw engine pointer, so the engine must outlive the events it handles.
 */
#include "services/MatchContext.h"

#include <stdexcept>

#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"

MatchContext::MatchContext(Engine* engine) {
    if (!engine)
        return;
    // Read at each event: a run installs its own sink after the context is made.
    _analytics = events.Subscribe([engine](const MatchEvent& event) {
        if (const auto* started = std::get_if<LevelStarted>(&event))
            engine->analytics->LevelStarted(started->level);
        else if (const auto* finished = std::get_if<LevelFinished>(&event))
            engine->analytics->LevelFinished(finished->completed, finished->score, finished->level);
        else if (const auto* skin = std::get_if<SkinChanged>(&event);
                 skin && skin->action == SkinChanged::Action::Bought)
            engine->analytics->SkinBought(skin->id, skin->price);
    });
}

MatchContext& MatchContext::Of(Engine& engine) {
    if (!engine.game)
        engine.game = std::make_unique<MatchContext>(&engine);
    // The engine holds its game through a base type, so the cast checks the kind before use.
    auto* context = dynamic_cast<MatchContext*>(engine.game.get());
    if (!context)
        throw std::logic_error("MatchContext::Of: the engine runs another kind of game");
    return *context;
}
