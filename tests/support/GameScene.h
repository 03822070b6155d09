#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Boot.h"
#include "core/GamePlayManager.h"
#include "core/MatchTrace.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputEvent.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/util/Random.h"
#include "progression/LevelManager.h"
#include "progression/PlayerPreferences.h"
#include "services/AudioManager.h"
#include "ui/GUIManager.h"
#include "ui/UISafeArea.h"

// The real main scene, headless: an in-memory preference store (optionally at a given level), the
// recording audio device and pointer input pushed by the test. The assets are the build's unless a test
// brings a folder of its own. Frames are 1/60 s unless told otherwise.
// Every trace event is kept in `events` (name and the event's text fields) so a test can read what
// happened and when.
class GameScene {
public:
    struct Event {
        std::string name;
        double time;
        std::vector<std::pair<std::string, std::string>> text;  // the event's string fields
        std::string Field(const std::string& key) const {
            for (const auto& [k, v] : text) {
                if (k == key)
                    return v;
            }
            return "";
        }
    };

    explicit GameScene(int storedLevel = 1, std::uint64_t seed = 1,
                       const std::filesystem::path& assetsRoot = BOMBTAG_TEST_ASSETS)
        : engine(assetsRoot) {
        Random::Shared().Seed(seed);
        PlayerPreferences::ResetForTests();
        auto store = std::make_unique<MemoryPrefsStore>();
        store->SetInt("level", storedLevel);
        PlayerPreferences::UseStore(std::move(store));
        UISafeArea::ResetScreenReadings();
        auto device = std::make_unique<RecordingAudioDevice>();
        audio = device.get();
        engine.audio = std::move(device);
        MatchTrace::Listen([this](std::string_view name, std::initializer_list<MatchTrace::Field> fields) {
            Event event{std::string(name), engine.clock.time, {}};
            for (const auto& [key, value] : fields) {
                if (auto* text = std::get_if<std::string>(&value))
                    event.text.emplace_back(std::string(key), *text);
            }
            events.push_back(std::move(event));
        });
        LoadMainScene(engine);
    }
    ~GameScene() {
        MatchTrace::Listen(nullptr);
        PlayerPreferences::ResetForTests();
    }

    GamePlayManager& gameplay() const { return *RootManager::gameplayManager; }
    GUIManager& ui() const { return *RootManager::uiManager; }
    LevelManager& levels() const { return *RootManager::levelManager; }

    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            engine.Step(dt);
    }
    void Seconds(double seconds, float dt = 1.0f / 60.0f) {
        double end = engine.clock.time + seconds;
        while (engine.clock.time + 1e-9 < end)
            engine.Step(dt);
    }
    // Steps until `done` holds or `limit` seconds have passed; says whether it held.
    bool RunUntil(const std::function<bool()>& done, double limit = 30.0, float dt = 1.0f / 60.0f) {
        double end = engine.clock.time + limit;
        while (!done()) {
            if (engine.clock.time > end)
                return false;
            engine.Step(dt);
        }
        return true;
    }
    // A press and, one frame later, its release at a point of the screen (render pixels).
    void Tap(glm::vec2 at = {240.0f, 400.0f}) {
        engine.input.Push(InputEvent::PointerDown(at));
        engine.Step(1.0f / 60.0f);
        engine.input.Push(InputEvent::PointerUp(at));
        engine.Step(1.0f / 60.0f);
    }
    // Waits for the main menu to settle, then taps to start the match.
    void StartMatch() {
        RunUntil([this] { return ui().guiActiveState == UIState::MainMenu; });
        Tap();
    }
    // The events of that name, in order.
    std::vector<Event> Named(const std::string& name) const {
        std::vector<Event> found;
        for (const Event& e : events) {
            if (e.name == name)
                found.push_back(e);
        }
        return found;
    }

    Engine engine;
    RecordingAudioDevice* audio = nullptr;
    std::vector<Event> events;
};
