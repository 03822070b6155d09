#include "platform/input/ScriptedInput.h"

#include <algorithm>

#include "platform/input/Input.h"

void ScriptedInput::At(double time, const InputEvent& event) {
    auto after = std::upper_bound(_events.begin() + static_cast<std::ptrdiff_t>(_next), _events.end(), time,
                                  [](double t, const Timed& timed) { return t < timed.time; });
    _events.insert(after, Timed{time, event});
}

void ScriptedInput::Tap(double time, glm::vec2 position, double holdSeconds) {
    At(time, InputEvent::PointerDown(position));
    At(time + holdSeconds, InputEvent::PointerUp(position));
}

void ScriptedInput::Pump(Input& input, double time) {
    // The small slack keeps an event scheduled for exactly a frame's time from slipping to the next one.
    while (_next < _events.size() && _events[_next].time <= time + 1e-6)
        input.Push(_events[_next++].event);
}
