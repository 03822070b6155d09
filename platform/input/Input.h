#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/KeySteering.h"
#include "platform/input/Pointer.h"

class InputSource;

// What the player does, sampled once at the start of every frame: the primary pointer, the keys that
// went down and those held, and a gamepad's left stick. Back ends push events at any time; they take
// effect at the next sample, in the order pushed, so a press and a release within one frame both show
// (went down and went up, not held). Steering keys and the stick drive the pointer as a drag would (see
// KeySteering).
class Input {
public:
    // The primary pointer in this frame.
    const Pointer& pointer() const { return _pointer; }
    // Whether the key went down during this frame.
    bool KeyPressed(Key key) const { return _pressed[static_cast<int>(key)]; }
    // Whether the key is down at the end of this frame's events.
    bool KeyHeld(Key key) const { return _held[static_cast<int>(key)]; }
    // The gamepad's left stick, each axis from -1 to 1, up and right positive.
    glm::vec2 stick() const { return _stick; }
    // Whether the player pressed what answers a screen's first button in this frame: a steering key,
    // Enter, Space, the gamepad's A or its d-pad, or the stick pushed out of its dead zone.
    bool ConfirmPressed() const { return _confirmed; }

    // Takes this frame's press of `key` for the game: nothing that asks later in the frame sees it (the
    // Escape that closed a card does not also end the run).
    void Consume(Key key) { _pressed[static_cast<int>(key)] = false; }
    // Queues an event for the next sample.
    void Push(const InputEvent& event) { _queue.push_back(event); }
    // Sets the source pumped at every sample (not owned; null for none).
    void SetSource(InputSource* source) { _source = source; }
    // The game's screen size in render pixels, where the steering drag is made. Called by the engine.
    void SetScreenSize(glm::vec2 size) { _screenSize = size; }

    // Starts a frame: pumps the source, then applies the queued events. Called by the engine.
    void Sample(double time);
    // Forgets the queue; at the next sample the held keys and the stick are let go, and a held pointer
    // without a release event (the window lost focus).
    void Reset();

    // Hears every event as it is applied (a recording of the player's input), and may first settle it to
    // what a replay of the recording will deliver; empty for none.
    std::function<void(InputEvent&)> observer;

private:
    std::vector<InputEvent> _queue;
    InputSource* _source = nullptr;
    Pointer _pointer;
    std::array<bool, keyCount> _pressed{};
    std::array<bool, keyCount> _held{};
    glm::vec2 _stick{0.0f};
    bool _confirmed = false;
    glm::vec2 _screenSize{540.0f, 960.0f};
    KeySteering _steering;
};
