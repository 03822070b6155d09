#pragma once

class Input;

// Something that feeds events into the input at the start of each frame (a script, an autopilot). Back
// ends that receive events on their own, such as the window, push them straight into the input instead.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Pushes every event that is due by scaled time `time`.
    virtual void Pump(Input& input, double time) = 0;
};
