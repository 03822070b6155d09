/*
 * Sends a line unchanged to the sink, or to standard error with a newline added when the sink is
 * empty.
 */
#include "mesh/TraceLog.h"

#include <cstdio>

namespace Kelda {

void TraceLog::Write(std::string line) const {
    if (_sink) {
        _sink(std::move(line));
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace Kelda
