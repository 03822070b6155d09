#include "services/MatchTrace.h"

#include <cmath>
#include <cstdio>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsEvent.h"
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

void MatchTrace::Open(std::ostream* out, const Clock* clock) {
    _out = out;
    _clock = clock;
}

void MatchTrace::Write(std::string_view event, std::initializer_list<Field> fields) {
    if (_listener)
        _listener(event, fields);
    if (!_out)
        return;
    std::ostream& out = *_out;
    char stamp[64];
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

void MatchTrace::MirrorAnalytics(Analytics& analytics) {
    analytics.observer = [this](const AnalyticsEvent& event) {
        if (!on())
            return;
        if (event.kind == AnalyticsEvent::Kind::LevelStarted) {
            Write("analytics", {{"name", std::string("level_started")}, {"level", event.level}});
        } else {
            Write("analytics", {{"name", std::string("level_finished")},
                                {"completed", event.completed},
                                {"score", static_cast<double>(event.score)},
                                {"level", event.level}});
        }
    };
}
