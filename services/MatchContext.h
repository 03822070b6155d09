#pragma once

#include <map>
#include <memory>
#include <typeindex>

#include "platform/engine/GameContext.h"
#include "services/MatchEvents.h"
#include "services/MatchTrace.h"
#include "services/RootManager.h"

class Engine;

// Everything one running game keeps beyond its scene: the managers' registry, the match's events with
// the trace that writes them down (and the engine's analytics sink, which always hears the level events),
// and the per-game state of the folders above (the stored preferences, the safe-area watch), each made on its
// first request. Its engine owns it, so two games in one process never see each other's.
class MatchContext final : public GameContext {
public:
    // The context of `engine`, made on the first request.
    static MatchContext& Of(Engine& engine);

    // Makes the context of `engine`, whose analytics sink hears the level events from then on; without an
    // engine (a test of the per-game state alone) they reach no sink.
    explicit MatchContext(Engine* engine = nullptr);

    RootManager registry;
    MatchEvents events;
    MatchTrace trace{events};

    // The piece of per-game state of type T, made (default-constructed) on the first request.
    template <class T>
    T& Part() {
        std::shared_ptr<void>& slot = _parts[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    MatchEvents::Subscription _analytics;
    std::map<std::type_index, std::shared_ptr<void>> _parts;
};
