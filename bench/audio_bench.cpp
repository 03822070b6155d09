// The cost of one PlaySfx call on the null audio device, for each kind of effect record.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/GameComponents.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "services/AudioManager.h"

namespace {

// Finds the assets beside the executable, so the benchmark can start from any working directory;
// if the link cannot be read, the path is relative to the current one.
std::filesystem::path AssetsRoot() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : self.parent_path() / "assets";
}

// An engine on the null device with an effect manager holding one record of each kind.
struct Setup {
    Engine engine{AssetsRoot()};
    AudioManager* manager = nullptr;

    Setup() {
        // Comes before the template, which names its component by the string "AudioManager".
        RegisterGameComponents(engine.registry);
        auto source = Template::Parse(R"({"name": "AudioManager", "components": [{"type": "AudioManager",
            "sfxClips": [
              {"clipName": "CoinCollect", "audioClip": "Sounds/CoinCollect", "clipVolume": 0.7},
              {"clipName": "BeepT", "audioClip": "Sounds/BeepT", "clipVolume": 0.9, "usingPitch": true},
              {"clipName": "Hit", "audioClip": "Sounds/Hit", "clipVolume": 0.8, "randomizePitch": true},
              {"clipName": "Beep", "audioClip": "Sounds/Beep", "clipVolume": 0.6, "usingPitch": true,
               "shouldNotSpam": true}]}]})",
                                      "bench.json", engine.assets);
        // The spawned object belongs to the engine's scene, so this plain pointer is good only as
        // long as the engine beside it.
        manager = engine.scene.Spawn(*source, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
                      .Get<AudioManager>();
    }
};

// Builds the engine before the timed loop, so loading is not counted. No engine step runs between
// calls, so game time stands still while the same effect is asked for again and again.
void PlaySfx(benchmark::State& state, const std::string& name, float pitch) {
    Setup setup;
    for (auto _ : state)
        setup.manager->PlaySfx(name, pitch);
}

}  // namespace

BENCHMARK_CAPTURE(PlaySfx, SharedOneShot, std::string("CoinCollect"), 1.0f);
BENCHMARK_CAPTURE(PlaySfx, CallersPitch, std::string("BeepT"), 1.5f);
BENCHMARK_CAPTURE(PlaySfx, RandomPitch, std::string("Hit"), 1.0f);
// "Beep" is the one record with shouldNotSpam set.
BENCHMARK_CAPTURE(PlaySfx, RestartNoSpam, std::string("Beep"), 1.0f);
// No record has this name, so this times a lookup that finds nothing.
BENCHMARK_CAPTURE(PlaySfx, UnknownName, std::string("Nope"), 1.0f);

BENCHMARK_MAIN();
