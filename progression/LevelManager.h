#pragma once

#include "services/LevelProgress.h"

// Keeps the level numbering: levels count up without end and cycle over the five level templates.
// Records the start and end of every level (stored counters and analytics events) and rebuilds the
// level that is due 0.2 s of real time after a result screen has been left.
class LevelManager : public LevelProgress {
public:
    int currentLevel() const override { return _currentLevel; }
    int realLevel() const override { return _realLevel; }

    void OnCreate() override;
    void OnFirstFrame() override { LoadManagers(); }

    // Adds to the stored coin total.
    void GainCoins(int count) override;
    // Reports the level-started event for the current level.
    void OnLevelStart() override;
    // The level was won: the stored level goes up, the event is sent, the next level is built.
    void OnLevelSuccess() override;
    // The level was lost: the event is sent and the same level is built again.
    void OnLevelFail() override;
    // Rebuilds the due level without any bookkeeping.
    void OnLevelEnd();
    // The routine that waits 0.2 s of real time and builds the stored level.
    Routine PrepareNewLevel();

    // The template number of a level: ((level - 1) mod 5) + 1.
    static int GetRealLevelToPlay(int level);

private:
    void InitWithLevel(int level);
    void ResetLevel(int level);

    static constexpr int numLevels = 5;
    int _currentLevel = 0;
    int _realLevel = 0;
};
