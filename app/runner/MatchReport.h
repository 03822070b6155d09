#pragma once

#include <ostream>

#include "services/MatchEvents.h"

class Engine;

// Counts what happens in each match of a run, from the match's events, and prints one line per match
// once it is booked, then a closing JSON summary. A match is booked when its result screen's button
// brings the main menu back; its coins are the ones the store was paid then (a bonus included, and any
// picked up between the end of play and the result screen).
class MatchReport {
public:
    MatchReport(Engine& engine, std::ostream& out);

    int finished() const { return _finished; }
    // Finished matches whose result screen has been left by its button, so the store and the analytics
    // have booked them.
    int booked() const { return _booked; }
    // Prints the summary line; `wallSeconds` is the real time the run took.
    void PrintSummary(double wallSeconds) const;

private:
    void Hear(const MatchEvent& event);
    void Book();

    Engine& _engine;
    std::ostream& _out;
    MatchEvents::Subscription _heard;
    bool _inMatch = false;
    double _startedAt = 0.0;
    // the match being played, or finished and waiting to be booked
    int _level = 0;
    bool _wonLast = false;
    double _seconds = 0.0;
    int _explosions = 0;
    int _passes = 0;
    int _coins = 0;
    int _finished = 0;
    int _won = 0;
    int _lost = 0;
    int _booked = 0;
    double _totalSeconds = 0.0;
    int _totalExplosions = 0;
    int _totalPasses = 0;
    int _totalCoins = 0;
};
