/*
 * Installs a captureless lambda, convertible to the plain Sink function pointer, that forwards
 * each line to DebugLog.
 */
#include "mesh/engine/DebugLogTrace.h"

#include <string>

#include "mesh/TraceLog.h"
#include "platform/log/DebugLog.h"

namespace Kelda {

void TraceToDebugLog() {
    TraceLog::SetSink([](std::string line) { DebugLog::Log(std::move(line)); });
}

}  // namespace Kelda
