#pragma once

#include <string>

namespace Kelda {

// Where MeshX::Trace writes its lines. Kelda has no log of its own: a program that has one (the
// engine's debug log, say) routes the lines there, and without that they go to standard error.
class TraceLog {
public:
    using Sink = void (*)(std::string line);

    // Sends every later line to `sink`; nullptr restores standard error.
    static void SetSink(Sink sink);
    // Writes one line.
    static void Write(std::string line);

private:
    static Sink& CurrentSink();
};

}  // namespace Kelda
