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

struct Clock;

// The match trace: one JSON object per line for every event of a match, in the order things happen,
// each stamped with the game time and the frame. Off unless a run opens it; then every call site
// costs one test of `on()`.
class MatchTrace {
public:
    using Value = std::variant<std::string, double, int, bool, std::vector<std::string>>;
    using Field = std::pair<std::string_view, Value>;

    static bool on() { return _out != nullptr || _listener != nullptr; }
    // Starts writing to `out`, stamping events with `clock`; null stops.
    static void Open(std::ostream* out, const Clock* clock);
    using Listener = std::function<void(std::string_view event, std::initializer_list<Field> fields)>;
    // Also hands every event to `listener` (the match report counts them); null stops.
    static void Listen(Listener listener) { _listener = std::move(listener); }
    static void Write(std::string_view event, std::initializer_list<Field> fields = {});

private:
    static inline std::ostream* _out = nullptr;
    static inline Listener _listener;
    static inline const Clock* _clock = nullptr;
};
