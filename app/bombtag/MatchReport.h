#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "core/MatchTrace.h"

class Engine;

// Counts what happens in each match of a run (from the match trace's events) and prints one line per
// match and a closing JSON summary.
class MatchReport {
public:
    MatchReport(const Engine& engine, std::ostream& out);
    ~MatchReport();

    int finished() const { return _won + _lost; }
    // Prints the summary line; `wallSeconds` is the real time the run took.
    void PrintSummary(double wallSeconds) const;

private:
    void Hear(std::string_view event, std::initializer_list<MatchTrace::Field> fields);
    void Finish(bool won);

    const Engine& _engine;
    std::ostream& _out;
    bool _inMatch = false;
    double _startedAt = 0.0;
    int _level = 0;
    int _explosions = 0;
    int _passes = 0;
    int _coins = 0;
    int _won = 0;
    int _lost = 0;
    double _totalSeconds = 0.0;
    int _totalExplosions = 0;
    int _totalPasses = 0;
    int _totalCoins = 0;
};
