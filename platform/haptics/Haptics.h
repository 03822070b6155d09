#pragma once

#include <vector>

// The player's device buzzing in the hand: a game controller's rumble in a window, the phone's motor in
// the browser, nothing at all headless. A pattern is a list of milliseconds, alternately buzzing and
// still, starting with a buzz; a new pattern cuts short the one still running. Nothing here touches game
// time, so a run plays the same whether anything buzzes or not.
class Haptics {
public:
    virtual ~Haptics() = default;

    // Starts the pattern; a device without a motor ignores it.
    virtual void Vibrate(const std::vector<int>& patternMs) = 0;
    // Moves a running pattern on by one frame of real time; a device that keeps its own time ignores it.
    virtual void Advance(float seconds) { (void)seconds; }
};
