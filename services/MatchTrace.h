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

#include "services/MatchEvents.h"

struct Clock;

// The match trace: one JSON object per line for every event of a match, in the order things happen,
// each stamped with the game time and the frame. It hears the match's events while it is open; each
// kind of event has one line shape here (the analytics events without their wall-clock stamp, so traces
// replay exactly). Each game has its own, in its match context.
class MatchTrace {
public:
    // A small flat object inside an event, such as one button of a result screen and what it credits.
    using Record = std::vector<std::pair<std::string, std::variant<std::string, int>>>;
    using Value = std::variant<std::string, double, int, bool, std::vector<std::string>, std::vector<Record>>;
    using Field = std::pair<std::string_view, Value>;

    using Sink = std::function<void(std::string_view event, std::initializer_list<Field> fields)>;
    // Hands `sink` the name and fields `event` is traced with (nothing for a kind the trace leaves out).
    static void Describe(const MatchEvent& event, const Sink& sink);

    // Hears `events`; nothing is written until the trace is opened.
    explicit MatchTrace(MatchEvents& events) : _events(events) {}

    bool on() const { return _out != nullptr; }
    // Starts writing to `out`, stamping events with `clock`; null stops.
    void Open(std::ostream* out, const Clock* clock);
    // Writes one line for `event`; a kind of event without a line of its own writes nothing.
    void Write(const MatchEvent& event);
    // Writes one line of any name and fields, for what is traced without being one of the match's
    // events (a new kind of event becomes one by a struct in MatchEvent.h and its line in Describe).
    void Write(std::string_view event, std::initializer_list<Field> fields = {});

private:
    MatchEvents& _events;
    MatchEvents::Subscription _subscription;
    std::ostream* _out = nullptr;
    const Clock* _clock = nullptr;
};
