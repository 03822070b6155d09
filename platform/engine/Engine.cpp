/*
 * Builds the engine with silent default devices and runs its frames, whose order matters: the
 * screen size is set before input is sampled, and rendering comes after everything has moved.
 */
#include "platform/engine/Engine.h"

#include "platform/analytics/MemoryAnalytics.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/haptics/NullHaptics.h"

Engine::Engine(std::filesystem::path assetsRoot)
    : assets(std::move(assetsRoot), registry),
      audio(std::make_unique<NullAudioDevice>()),
      analytics(std::make_unique<MemoryAnalytics>()),
      haptics(std::make_unique<NullHaptics>()) {}

Engine::~Engine() = default;

void Engine::Step(float dt) {
    clock.Advance(dt);
    input.SetScreenSize({static_cast<float>(display.width()), static_cast<float>(display.height())});
    input.Sample(clock.time);
    ui.BeginFrame(scene, input.pointer(), pictures);
    scene.RunFirstFrames();
    // Bodies apart from play are there only to be seen.
    physics.SimulateApart(pictures);
    _physicsBacklog += clock.deltaTime;
    // With a fixed step of 0.02 s, a frame of 0.05 s runs two steps and carries 0.01 s over; the
    // 1e-7 slack keeps rounding from delaying a step that is due.
    while (_physicsBacklog + 1e-7 >= Clock::fixedDeltaTime) {
        scene.RunPhysicsHooks();
        physics.Step(Clock::fixedDeltaTime);
        _physicsBacklog -= Clock::fixedDeltaTime;
    }
    scene.RunFrameHooks();
    routines.ResumeDue();
    tweens.Advance(clock.deltaTime);
    audio->Advance(clock.unscaledDeltaTime);
    haptics->Advance(clock.unscaledDeltaTime);
    scene.RunEndOfFrame();
    renderer->Render(*this);
}

void Engine::RunFor(float seconds, float dt) {
    // Rounds to the nearest whole frame: 1 s at 0.3 s a frame gives 3 frames, so 0.9 s.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i)
        Step(dt);
}
