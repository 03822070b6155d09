/*
 * Turns match events into lines of JSON text. Open subscribes a handler to the match's events;
 * each event goes through Describe, where LineWriter picks its name and fields, and the sink
 * passes these to the two-argument Write, which stamps and prints them. Describe itself touches no
 * stream, so the same names and fields can be had without an open trace. Fields come out in the
 * order LineWriter lists them, and readers that match the text depend on that order.
 */
#include "services/MatchTrace.h"

#include <cmath>
#include <cstdio>

#include "platform/time/Clock.h"

namespace {
void WriteString(std::ostream& out, std::string_view text) {
    out << '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\t':
                out << "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out << escaped;
                } else {
                    out << c;
                }
        }
    }
    out << '"';
}

// A whole value under a billion prints in full, others with six significant digits: 2.0 gives 2,
// 1.25 gives 1.25 and 1e9 gives 1e+09.
void WriteNumber(std::ostream& out, double value) {
    char text[32];
    // Whole numbers print without a fraction so a pitch of 1 reads 1.
    if (std::floor(value) == value && std::abs(value) < 1e9) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.6g", value);
    }
    out << text;
}

// Has one exact overload for each type a Value can hold, so no value slips into another through a
// conversion, such as an int into the bool. The string and int overloads serve the values inside a
// record too.
struct ValueWriter {
    std::ostream& out;
    void operator()(const std::string& s) const { WriteString(out, s); }
    void operator()(double d) const { WriteNumber(out, d); }
    void operator()(int i) const { out << i; }
    void operator()(bool b) const { out << (b ? "true" : "false"); }
    void operator()(const std::vector<std::string>& list) const {
        out << '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i)
                out << ',';
            WriteString(out, list[i]);
        }
        out << ']';
    }
    void operator()(const std::vector<MatchTrace::Record>& records) const {
        out << '[';
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i)
                out << ',';
            out << '{';
            for (std::size_t f = 0; f < records[i].size(); ++f) {
                if (f)
                    out << ',';
                WriteString(out, records[i][f].first);
                out << ':';
                std::visit(*this, records[i][f].second);
            }
            out << '}';
        }
        out << ']';
    }
};
}  // namespace

// Opening again replaces the subscription, so an event still gives one line. The handler holds
// `this`, so the trace has to stay at its address while it is open, and the stream and clock have
// to last as long.
void MatchTrace::Open(std::ostream* out, const Clock* clock) {
    _out = out;
    _clock = clock;
    if (out)
        _subscription = _events.Subscribe([this](const MatchEvent& event) { Write(event); });
    else
        _subscription.Cancel();
}

namespace {
// The line of each kind of event: its name and fields, in the order they are written.
struct LineWriter {
    const MatchTrace::Sink& trace;
    void operator()(const SceneStateChanged& e) const {
        trace("scene_state", {{"value", std::string(ToString(e.value))}});
    }
    void operator()(const UiStateChanged& e) const {
        trace("ui_state", {{"value", std::string(ToString(e.value))}});
    }
    void operator()(const TextPopped& e) const {
        trace("pop_text", {{"text", e.text}, {"color", e.color}, {"repeat", e.repeat}});
    }
    void operator()(const SoundPlayed& e) const { trace("sfx", {{"name", e.name}, {"pitch", e.pitch}}); }
    void operator()(const LevelBuilt& e) const {
        trace("level_built", {{"level", e.level}, {"real_level", e.realLevel}});
    }
    void operator()(const BombHopped& e) const { trace("hop", {{"target", e.target}}); }
    void operator()(const BombReleased&) const { trace("release", {}); }
    void operator()(const CarrierChanged& e) const {
        std::string by = e.by == CarrierChanged::By::Pass ? "pass" : "pickup";
        trace("carrier", {{"who", e.who}, {"by", by}});
    }
    void operator()(const CoinTaken& e) const { trace("coin", {{"who", e.who}}); }
    void operator()(const BombExploded& e) const { trace("explode", {{"victims", e.victims}}); }
    void operator()(const CharacterKilled& e) const { trace("kill", {{"who", e.who}}); }
    void operator()(const PlayerDied&) const { trace("die", {}); }
    void operator()(const PlayerWon&) const { trace("win", {}); }
    void operator()(const LevelStarted& e) const {
        trace("analytics", {{"name", std::string("level_started")}, {"level", e.level}});
    }
    void operator()(const LevelFinished& e) const {
        trace("analytics", {{"name", std::string("level_finished")},
                            {"completed", e.completed},
                            {"score", static_cast<double>(e.score)},
                            {"level", e.level}});
    }
    void operator()(const ResultOffered& e) const {
        // In each record the button comes before its coins; CreditedCoins in the run tests matches
        // that order.
        std::vector<MatchTrace::Record> buttons = {
            {{"button", std::string("ButtonRewarded")}, {"coins", e.rewarded}},
            {{"button", std::string("ButtonNormal")}, {"coins", e.normal}}};
        trace("result_offer", {{"screen", std::string(ToString(e.screen))}, {"buttons", std::move(buttons)}});
    }
    // told by the report instead, when the match is booked
    void operator()(const CoinsBooked&) const {}
    void operator()(const SkinChanged& e) const {
        bool bought = e.action == SkinChanged::Action::Bought;
        trace("skin",
              {{"action", std::string(bought ? "bought" : "worn")}, {"id", e.id}, {"price", e.price}});
        // A purchase gives two lines, the skin line first; putting a look on gives one.
        if (bought)
            trace("analytics", {{"name", std::string("skin_bought")}, {"id", e.id}, {"price", e.price}});
    }
};
}  // namespace

// std::visit needs an overload for every kind in MatchEvent, so a new kind does not compile until
// LineWriter has one. The field list lives only during the call to the sink; a sink that keeps the
// fields must copy them.
void MatchTrace::Describe(const MatchEvent& event, const Sink& sink) {
    std::visit(LineWriter{sink}, event);
}

void MatchTrace::Write(const MatchEvent& event) {
    if (_out)
        Describe(event,
                 [this](std::string_view name, std::initializer_list<Field> fields) { Write(name, fields); });
}

void MatchTrace::Write(std::string_view event, std::initializer_list<Field> fields) {
    if (!_out)
        return;
    std::ostream& out = *_out;
    char stamp[64];
    // The fixed text takes 23 characters, which leaves 40 of the buffer for the time and the
    // frame. Time 1.5 at frame 90 gives {"t":1.5000,"frame":90,"event": and without a clock both
    // numbers are 0.
    std::snprintf(stamp, sizeof stamp, "{\"t\":%.4f,\"frame\":%lld,\"event\":", _clock ? _clock->time : 0.0,
                  static_cast<long long>(_clock ? _clock->frameCount : 0));
    out << stamp;
    WriteString(out, event);
    for (const auto& [key, value] : fields) {
        out << ',';
        WriteString(out, key);
        out << ':';
        std::visit(ValueWriter{out}, value);
    }
    out << "}\n";
}
