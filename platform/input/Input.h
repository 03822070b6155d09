#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/Pointer.h"

class InputSource;

// What the player does, sampled once at the start of every frame: the primary pointer and the keys that
// went down. Back ends push events at any time; they take effect at the next sample, in the order pushed,
// so a press and a release within one frame both show (went down and went up, not held).
class Input {
public:
    // The primary pointer in this frame.
    const Pointer& pointer() const { return _pointer; }
    // Whether the key went down during this frame.
    bool KeyPressed(Key key) const { return _keys[static_cast<int>(key)]; }

    // Queues an event for the next sample.
    void Push(const InputEvent& event) { _queue.push_back(event); }
    // Sets the source pumped at every sample (not owned; null for none).
    void SetSource(InputSource* source) { _source = source; }

    // Starts a frame: pumps the source, then applies the queued events. Called by the engine.
    void Sample(double time);
    // Forgets the queue and releases a held pointer without a release event (the window lost focus).
    void Reset();

    // Hears every event as it is applied (a recording of the player's input); empty for none.
    std::function<void(const InputEvent&)> observer;

private:
    std::vector<InputEvent> _queue;
    InputSource* _source = nullptr;
    Pointer _pointer;
    std::array<bool, keyCount> _keys{};
};
