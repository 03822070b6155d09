#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "services/MatchTrace.h"

class Engine;

// Counts what happens in each match of a run (from the match trace's events) and prints one line per
// match and a closing JSON summary. A match is booked when its result screen's button brings the main
// menu back.
class MatchReport {
public:
    MatchReport(Engine& engine, std::ostream& out);
    ~MatchReport();

    int finished() const { return _won + _lost; }
    // Finished matches whose result screen has been left by its button, so the store and the analytics
    // have booked them.
    int booked() const { return _booked; }
    // Prints the summary line; `wallSeconds` is the real time the run took.
    void PrintSummary(double wallSeconds) const;

private:
    void Hear(std::string_view event, std::initializer_list<MatchTrace::Field> fields);
    void Finish(bool won);

    Engine& _engine;
    MatchTrace& _trace;
    std::ostream& _out;
    bool _inMatch = false;
    double _startedAt = 0.0;
    int _level = 0;
    int _explosions = 0;
    int _passes = 0;
    int _coins = 0;
    int _won = 0;
    int _lost = 0;
    int _booked = 0;
    double _totalSeconds = 0.0;
    int _totalExplosions = 0;
    int _totalPasses = 0;
    int _totalCoins = 0;
};
