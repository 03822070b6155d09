#pragma once

#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"

// A timeline of input events for tests and the autopilot: each event is delivered in the first frame
// whose scaled time has reached its time, events of one frame in the order they were scheduled.
class ScriptedInput : public InputSource {
public:
    // Schedules `event` for scaled time `time`.
    void At(double time, const InputEvent& event);
    // Schedules a press at `time` and its release at `time + holdSeconds`, both at `position`.
    void Tap(double time, glm::vec2 position, double holdSeconds = 0.05);
    // Whether every scheduled event has been delivered.
    bool done() const { return _next >= _events.size(); }

    void Pump(Input& input, double time) override;

private:
    struct Timed {
        double time;
        InputEvent event;
    };
    std::vector<Timed> _events;  // sorted by time, stable for equal times
    std::size_t _next = 0;
};
