#pragma once

namespace Kelda {

// Sends the lines of MeshX::Trace to the engine's debug log instead of standard error.
void TraceToDebugLog();

}  // namespace Kelda
