#pragma once

#include <functional>
#include <string>

namespace Kelda {

// Where MeshX::Trace writes its lines. Kelda has no log of its own: a program that has one (the
// engine's debug log, say) hands Trace a TraceLog that routes the lines there; the default one writes
// them to standard error. Each caller says where its lines go, so two threads tracing meshes never
// share a destination they did not choose.
class TraceLog {
public:
    using Sink = std::function<void(std::string line)>;

    // Writes to standard error.
    TraceLog() = default;
    // Writes to `sink`; an empty sink writes to standard error.
    explicit TraceLog(Sink sink) : _sink(std::move(sink)) {}

    // Writes one line.
    void Write(std::string line) const;

private:
    Sink _sink;
};

}  // namespace Kelda
