/*
 * Follows matches purely by listening to trace events. The "InGame" state starts a match and
 * clears its counters, later events add to them, and a win or dead stage closes it through Finish,
 * which prints the line and adds to the run's totals. A return to the main menu then books the
 * finished match.
 */
#include "MatchReport.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "services/LevelProgress.h"
#include "services/MatchContext.h"

namespace {
// Null when the key is absent or its value is not a string. The pointer leads into the caller's
// field list, so it must not be kept after the event.
const std::string* TextField(std::initializer_list<MatchTrace::Field> fields, std::string_view key) {
    for (const auto& [name, value] : fields) {
        if (name == key)
            return std::get_if<std::string>(&value);
    }
    return nullptr;
}
}  // namespace

MatchReport::MatchReport(Engine& engine, std::ostream& out)
    : _engine(engine), _trace(MatchContext::Of(engine).trace), _out(out) {
    _trace.Listen([this](std::string_view event, std::initializer_list<MatchTrace::Field> fields) {
        Hear(event, fields);
    });
}

MatchReport::~MatchReport() {
    // The listener captured `this`, so it has to be removed before the object goes away.
    _trace.Listen(nullptr);
}

void MatchReport::Hear(std::string_view event, std::initializer_list<MatchTrace::Field> fields) {
    if (event == "scene_state") {
        const std::string* value = TextField(fields, "value");
        if (!value)
            return;
        // The comparison ignores menus that follow no new result: with 0 finished nothing is
        // booked, and with 1 finished only the first menu counts.
        if (*value == "MainMenu" && _booked < finished()) {
            ++_booked;
        } else if (*value == "InGame") {
            _inMatch = true;
            _startedAt = _engine.clock.time;
            const RootManager& managers = MatchContext::Of(_engine).registry;
            _level = managers.levelManager ? managers.levelManager->currentLevel() : 0;
            _explosions = _passes = _coins = 0;
        } else if (_inMatch && (*value == "WinStage" || *value == "DeadStage")) {
            Finish(*value == "WinStage");
        }
        return;
    }
    if (!_inMatch)
        return;
    if (event == "explode")
        ++_explosions;
    if (event == "coin")
        ++_coins;
    if (event == "carrier") {
        const std::string* by = TextField(fields, "by");
        if (by && *by == "pass")
            ++_passes;
    }
}

void MatchReport::Finish(bool won) {
    // Cleared first, so a repeated result state cannot count the same match twice.
    _inMatch = false;
    double seconds = _engine.clock.time - _startedAt;
    (won ? _won : _lost) += 1;
    _totalSeconds += seconds;
    _totalExplosions += _explosions;
    _totalPasses += _passes;
    _totalCoins += _coins;
    char line[160];
    std::snprintf(line, sizeof line, "match %d level %d: %s in %.1f s, %d explosions, %d passes, %d coins\n",
                  finished(), _level, won ? "won" : "lost", seconds, _explosions, _passes, _coins);
    _out << line << std::flush;
}

void MatchReport::PrintSummary(double wallSeconds) const {
    // With no finished match the mean is printed as 0.00 instead of dividing by zero.
    int matches = finished();
    char line[400];
    std::snprintf(
        line, sizeof line,
        "{\"matches\":%d,\"won\":%d,\"lost\":%d,\"mean_seconds\":%.2f,\"explosions\":%d,\"passes\":%d,"
        "\"coins\":%d,\"sim_seconds\":%.2f,\"wall_seconds\":%.3f}\n",
        matches, _won, _lost, matches ? _totalSeconds / matches : 0.0, _totalExplosions, _totalPasses,
        _totalCoins, _engine.clock.time, wallSeconds);
    _out << line << std::flush;
}
