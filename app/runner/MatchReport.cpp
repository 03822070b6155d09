/*
 * Turns match events into a line per match and totals for the run. Hear starts, ends and books
 * matches on scene changes, and counts explosions and passes while play lasts. The current match's
 * figures stay apart until the main menu returns, when Book adds them to the totals. Payment has
 * to be heard before that menu, or the match is booked without its coins.
 */
#include "app/runner/MatchReport.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "services/LevelProgress.h"
#include "services/MatchContext.h"

MatchReport::MatchReport(Engine& engine, std::ostream& out) : _engine(engine), _out(out) {
    _heard = MatchContext::Of(engine).events.Subscribe([this](const MatchEvent& event) { Hear(event); });
}

void MatchReport::Hear(const MatchEvent& event) {
    if (const auto* changed = std::get_if<SceneStateChanged>(&event)) {
        switch (changed->value) {
            case SceneState::MainMenu:
                // A menu reached with no match waiting, such as 0 booked of 0 finished, books
                // nothing.
                if (_booked < finished())
                    Book();
                break;
            case SceneState::InGame: {
                _inMatch = true;
                _startedAt = _engine.clock.time;
                const RootManager& managers = MatchContext::Of(_engine).registry;
                _level = managers.levelManager ? managers.levelManager->currentLevel() : 0;
                _explosions = _passes = _coins = 0;
                break;
            }
            case SceneState::WinStage:
            case SceneState::DeadStage:
                // A further result state for the same match is ignored, so it counts once and
                // keeps its first outcome and time.
                if (!_inMatch)
                    break;
                _inMatch = false;
                _wonLast = changed->value == SceneState::WinStage;
                _seconds = _engine.clock.time - _startedAt;
                ++_finished;
                break;
        }
        return;
    }
    // Coins may be paid after play has ended, so they are taken before the _inMatch test below,
    // which would drop them.
    if (const auto* paid = std::get_if<CoinsBooked>(&event)) {
        _coins = paid->coins;
        return;
    }
    if (!_inMatch)
        return;
    if (std::holds_alternative<BombExploded>(event))
        ++_explosions;
    if (const auto* carrier = std::get_if<CarrierChanged>(&event);
        carrier && carrier->by == CarrierChanged::By::Pass)
        ++_passes;
}

void MatchReport::Book() {
    ++_booked;
    (_wonLast ? _won : _lost) += 1;
    _totalSeconds += _seconds;
    _totalExplosions += _explosions;
    _totalPasses += _passes;
    _totalCoins += _coins;
    char line[160];
    std::snprintf(line, sizeof line, "match %d level %d: %s in %.1f s, %d explosions, %d passes, %d coins\n",
                  _booked, _level, _wonLast ? "won" : "lost", _seconds, _explosions, _passes, _coins);
    _out << line << std::flush;
}

void MatchReport::PrintSummary(double wallSeconds) const {
    char line[400];
    // Booked matches of 30 s and 45 s give a mean of 37.50; with none booked it is 0, which avoids
    // dividing by zero.
    std::snprintf(
        line, sizeof line,
        "{\"matches\":%d,\"won\":%d,\"lost\":%d,\"mean_seconds\":%.2f,\"explosions\":%d,\"passes\":%d,"
        "\"coins\":%d,\"sim_seconds\":%.2f,\"wall_seconds\":%.3f}\n",
        _booked, _won, _lost, _booked ? _totalSeconds / _booked : 0.0, _totalExplosions, _totalPasses,
        _totalCoins, _engine.clock.time, wallSeconds);
    _out << line << std::flush;
}
