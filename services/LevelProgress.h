#pragma once

#include "services/DuoBehavior.h"

// The level bookkeeping as the match and the result screens see it. The level manager implements it.
class LevelProgress : public DuoBehavior {
public:
    virtual int currentLevel() const = 0;
    virtual int realLevel() const = 0;
    // Adds to the stored coin total.
    virtual void GainCoins(int count) = 0;
    // Reports the level-started event for the current level.
    virtual void OnLevelStart() = 0;
    // The level was won: the stored level goes up, the event is sent, the next level is built.
    virtual void OnLevelSuccess() = 0;
    // The level was lost: the event is sent and the same level is built again.
    virtual void OnLevelFail() = 0;
};
