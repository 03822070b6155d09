/*
 * Wraps a debug log in a sink that holds it by reference and passes each line on.
 */
#include "mesh/engine/DebugLogTrace.h"

#include <string>

#include "platform/log/DebugLog.h"

namespace Kelda {

TraceLog TraceToDebugLog(DebugLog& log) {
    return TraceLog([&log](std::string line) { log.Log(std::move(line)); });
}

}  // namespace Kelda
