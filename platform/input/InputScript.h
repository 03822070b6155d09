#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/input/InputEvent.h"

class ScriptedInput;

// A script or a recording of pointer and key input, one JSON object per line in time order:
//   {"t":0.8,"pointer":"down","x":270,"y":480}   {"t":0.9,"pointer":"move","x":300,"y":400}
//   {"t":2.5,"pointer":"up"}                      {"t":5.0,"key":"H"}
//   {"t":5.5,"key":"Left"}                        {"t":6.0,"key":"Left","action":"up"}
//   {"t":7.0,"stick":[0.7,-0.7]}
// `t` is scaled game time in seconds; positions are screen pixels with the origin at the bottom-left. A
// pointer up without a position releases where the pointer is. A key line presses the key unless its
// `action` is "up"; a stick line puts a gamepad's left stick at [x, y], each from -1 to 1; a let-go line,
// {"t":3.5,"let_go":true}, lets go of everything held (the window lost focus, the tab was hidden). A
// recording ends with {"t":12.5,"end":true}, the time its run ended; a replay's first line (ReplayHeader)
// says where its match starts from.
class InputScript {
public:
    // A line that is not one of the forms above: the message names the file and the line.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Reads `file` into `input`, scaling screen pixels by `pixelScale` into render pixels; returns the
    // time of its end line, if it has one.
    static std::optional<double> Load(const std::filesystem::path& file, float pixelScale,
                                      ScriptedInput& input);
    // Writes one event as a line at game time `time`, render pixels divided by `pixelScale`.
    static void WriteLine(std::ostream& out, double time, const InputEvent& event, float pixelScale);
    // The event as a replay of its written line delivers it: the written line keeps fewer digits, and a
    // recording plays what its replay will play only when the live event is cut the same way.
    static InputEvent AsReplayed(const InputEvent& event, float pixelScale);
    // Writes the line that ends a recording at game time `time`.
    static void WriteEnd(std::ostream& out, double time);
};
