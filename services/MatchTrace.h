#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class Analytics;
struct Clock;

// The match trace: one JSON object per line for every event of a match, in the order things happen,
// each stamped with the game time and the frame. Off unless a run opens it; then every call site
// costs one test of `on()`. Each game has its own, in its match context.
class MatchTrace {
public:
    // A small flat object inside an event, such as one button of a result screen and what it credits.
    using Record = std::vector<std::pair<std::string, std::variant<std::string, int>>>;
    using Value = std::variant<std::string, double, int, bool, std::vector<std::string>, std::vector<Record>>;
    using Field = std::pair<std::string_view, Value>;

    bool on() const { return _out != nullptr || _listener != nullptr; }
    // Starts writing to `out`, stamping events with `clock`; null stops.
    void Open(std::ostream* out, const Clock* clock);
    using Listener = std::function<void(std::string_view event, std::initializer_list<Field> fields)>;
    // Also hands every event to `listener` (the match report counts them); null stops.
    void Listen(Listener listener) { _listener = std::move(listener); }
    void Write(std::string_view event, std::initializer_list<Field> fields = {});
    // Mirrors every event of `analytics` into the trace, without its wall-clock stamp so traces replay
    // exactly.
    void MirrorAnalytics(Analytics& analytics);

private:
    std::ostream* _out = nullptr;
    Listener _listener;
    const Clock* _clock = nullptr;
};
