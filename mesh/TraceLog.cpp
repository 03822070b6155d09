/*
 * Passes each line to one process-wide sink, a function-local static that stays null, meaning
 * standard error, until SetSink changes it.
 */
#include "mesh/TraceLog.h"

#include <cstdio>

namespace Kelda {

TraceLog::Sink& TraceLog::CurrentSink() {
    static Sink sink = nullptr;
    return sink;
}

void TraceLog::SetSink(Sink sink) {
    CurrentSink() = sink;
}

void TraceLog::Write(std::string line) {
    if (Sink sink = CurrentSink()) {
        sink(std::move(line));
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace Kelda
