#pragma once

// What a game keeps for one running engine (its managers' registry, its stored preferences, its trace).
// The engine owns it without knowing what it holds, so two engines in one process share nothing.
class GameContext {
public:
    virtual ~GameContext() = default;
};
