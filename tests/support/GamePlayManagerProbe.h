#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "core/GamePlayManager.h"

// The match state that GamePlayManager keeps to itself, for tests that check its set-up and teardown.
struct GamePlayManagerProbe {
    static const std::vector<glm::vec3>& spawnPoints(const GamePlayManager& m) { return *m.spawnPoints; }
    static float& bonusMultiplier(GamePlayManager& m) { return m.bonusMultiplier; }
    static float bombCounter(const GamePlayManager& m) { return m.bombCounter; }
    static float secondCounter(const GamePlayManager& m) { return m.secondCounter; }
};
