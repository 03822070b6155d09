#pragma once

#include <filesystem>
#include <memory>

#include "platform/analytics/Analytics.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/GameContext.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/log/DebugLog.h"
#include "platform/physics/Physics.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/RefTable.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/time/RoutineRunner.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Display.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiSystem.h"
#include "platform/util/Random.h"

// The engine: clock, assets, routines, tweens, physics and the scene, and the frame loop that drives them.
// One frame:
//   1. sample input, then lay the interface out and deliver button clicks;
//   2. pending first-frame steps, in creation order;
//   3. whole fixed physics steps for the accumulated time: physics hooks, world step, contact events;
//   4. per-frame steps, in creation order;  5. due routines, then tweens, then the audio device's clock;
//   6. end-of-frame destruction;  7. render (headless, the null renderer draws nothing).
// Headless runs call Step themselves; component types are registered before any template is loaded.
// The audio device and the analytics sink start silent and in memory; a window run installs the real ones
// before loading the scene, tests may install a recording device.
class Engine {
public:
    explicit Engine(std::filesystem::path assetsRoot);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    RefTable refs;  // first: every Ref held by anything below resolves through it, to the last destructor
    Clock clock;
    DebugLog log;   // this game's debug messages, the latest few thousand
    Random random;  // every draw of the run; seeded once by whoever starts it
    FontLibrary fonts;
    ComponentRegistry registry;
    AssetStore assets;
    RoutineRunner routines{clock};
    std::unique_ptr<AudioDevice> audio;    // never null
    std::unique_ptr<Analytics> analytics;  // never null
    std::unique_ptr<Haptics> haptics;      // never null; a window or the page installs its motor
    TweenRunner tweens{clock};
    Physics physics;  // before the scene: colliders leave it while the scene is destroyed
    Input input;      // sampled at the start of each frame
    Display display;  // the screen the game draws to
    RenderSettings renderSettings;
    UiSystem ui;  // canvas layout and button clicks, right after input
    std::unique_ptr<Renderer> renderer = std::make_unique<NullRenderer>();  // a window installs its own
    std::unique_ptr<GameContext> game;  // made by the game on first use; outlives the scene
    Scene scene{*this};                 // last: its objects reach everything above while they are destroyed
    // False when no picture is ever made of the run (a headless game): work whose only purpose is the
    // picture (canvas layout between clicks, particles, footprints, the poses of the limbs of a living
    // character) is then skipped. Nothing the game decides depends on it, so a run plays the same either way.
    bool pictures = true;

    // A seed for a generator whose draws only shape the picture (a particle effect's): counted per engine,
    // and never drawn from `random`, whose draws decide play.
    std::uint64_t NewEffectSeed() { return ++_lastEffectSeed; }

    // Runs one frame of `dt` seconds.
    void Step(float dt);
    // Runs frames of `dt` until `seconds` have passed.
    void RunFor(float seconds, float dt);

private:
    double _physicsBacklog = 0.0;  // time not yet covered by whole physics steps
    std::uint64_t _lastEffectSeed = 0x5eed;
};
