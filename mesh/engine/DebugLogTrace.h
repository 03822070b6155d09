#pragma once

#include "mesh/TraceLog.h"

class DebugLog;

namespace Kelda {

// A trace destination that sends the lines of MeshX::Trace to `log` instead of standard error; the log
// must outlive it.
TraceLog TraceToDebugLog(DebugLog& log);

}  // namespace Kelda
