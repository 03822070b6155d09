#pragma once

#include <map>
#include <memory>
#include <typeindex>

#include "platform/engine/GameContext.h"
#include "services/MatchTrace.h"
#include "services/RootManager.h"

class Engine;

// Everything one running game keeps beyond its scene: the managers' registry, the trace sink, and the
// per-game state of the folders above (the stored preferences, the safe-area watch), each made on its
// first request. Its engine owns it, so two games in one process never see each other's.
class MatchContext final : public GameContext {
public:
    // The context of `engine`, made on the first request.
    static MatchContext& Of(Engine& engine);

    RootManager registry;
    MatchTrace trace;

    // The piece of per-game state of type T, made (default-constructed) on the first request.
    template <class T>
    T& Part() {
        std::shared_ptr<void>& slot = _parts[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> _parts;
};
