#pragma once

#include <cstdint>

// The engine's sense of time. Scaled time drives the game; real time runs beside it for the few waits
// that must not follow the time scale. Headless runs advance real time by the simulated frame delta,
// so a test replays exactly.
struct Clock {
    static constexpr float fixedDeltaTime = 0.02f;  // the physics step
    static constexpr float maxDeltaTime =
        0.1f;  // a longer frame is cut short so a stall never becomes a jump

    double time = 0.0;       // scaled seconds since start
    double realTime = 0.0;   // unscaled seconds since start
    float deltaTime = 0.0f;  // scaled duration of the current frame
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;

    // Moves both clocks on by one frame of `dt` real seconds.
    void Advance(float dt) {
        unscaledDeltaTime = dt > maxDeltaTime ? maxDeltaTime : dt;
        deltaTime = unscaledDeltaTime * timeScale;
        time += deltaTime;
        realTime += unscaledDeltaTime;
        ++frameCount;
    }
};
