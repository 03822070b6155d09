#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/Bot.h"
#include "characters/CharCollecter.h"
#include "characters/CharMovement.h"
#include "core/Boot.h"
#include "core/GamePlayManager.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/input/InputEvent.h"
#include "platform/nav/NavAgent.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "progression/LevelManager.h"
#include "progression/PlayerPreferences.h"
#include "services/AudioManager.h"
#include "services/MatchContext.h"
#include "ui/GUIManager.h"

// The real main scene, headless: an in-memory preference store (optionally at a given level) or one the
// test brings, the recording audio device and motor, and pointer input pushed by the test. The assets are the
// build's unless a test brings a folder of its own. Frames are 1/60 s unless told otherwise.
// Every match event is kept in `events` (the event itself, with the name, text fields and list of objects
// the trace gives it) so a test can read what happened and when.
class GameScene {
public:
    struct Event {
        std::string name;
        double time;
        std::vector<std::pair<std::string, std::string>> text;  // the event's string fields
        std::vector<MatchTrace::Record> records;                // its list of objects, if it has one
        MatchEvent value;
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
        auto store = std::make_unique<MemoryPrefsStore>();
        store->SetInt("level", storedLevel);
        Start(std::move(store), seed);
    }
    // The same over a store the test brings (a data folder's file store, say), as it stands.
    GameScene(std::unique_ptr<PrefsStore> store, std::uint64_t seed) : engine(BOMBTAG_TEST_ASSETS) {
        Start(std::move(store), seed);
    }

    void Start(std::unique_ptr<PrefsStore> store, std::uint64_t seed) {
        engine.random.Seed(seed);
        PlayerPreferences::UseStore(engine, std::move(store));
        auto motor = std::make_unique<RecordingHaptics>();
        haptics = motor.get();
        engine.haptics = std::move(motor);
        auto device = std::make_unique<RecordingAudioDevice>();
        audio = device.get();
        engine.audio = std::move(device);
        _heard = managers().events.Subscribe([this](const MatchEvent& value) {
            MatchTrace::Describe(
                value, [&](std::string_view name, std::initializer_list<MatchTrace::Field> fields) {
                    Event event{std::string(name), engine.clock.time, {}, {}, value};
                    for (const auto& [key, field] : fields) {
                        if (auto* text = std::get_if<std::string>(&field))
                            event.text.emplace_back(std::string(key), *text);
                        if (auto* records = std::get_if<std::vector<MatchTrace::Record>>(&field))
                            event.records = *records;
                    }
                    events.push_back(std::move(event));
                });
        });
        LoadMainScene(engine);
    }

    // This game's context: its managers' registry and its trace.
    MatchContext& managers() const { return MatchContext::Of(engine); }
    GamePlayManager& gameplay() const {
        return static_cast<GamePlayManager&>(*managers().registry.gameplayManager);
    }
    GUIManager& ui() const { return static_cast<GUIManager&>(*managers().registry.uiManager); }
    LevelManager& levels() const { return static_cast<LevelManager&>(*managers().registry.levelManager); }
    PlayerPreferences& preferences() const { return PlayerPreferences::Of(engine); }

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
    // The player's character (its object carries CharMovement and CharCollecter).
    SceneObject& Player() const { return *gameplay().player; }
    // The bots still in play, in hand-out order.
    std::vector<Bot*> Bots() const {
        std::vector<Bot*> found;
        for (const Ref<Bot>& bot : gameplay().botsInPlay())
            found.push_back(bot.get());
        return found;
    }
    SceneObject& BotObject(std::size_t index) const { return Bots().at(index)->object(); }
    // Steps until the hand-out has let the bomb go; says whether it did within `limit` seconds.
    bool RunUntilReleased(double limit = 10.0, float dt = 1.0f / 60.0f) {
        std::size_t before = Named("release").size();
        return RunUntil([&] { return Named("release").size() > before; }, limit, dt);
    }
    // Stops every bot's navigation, so the bots stay where a test puts them.
    void HoldBots() {
        for (Bot* bot : Bots())
            bot->DisableAgent();
    }
    // Starts a match and steps to the release, then holds the bots at `parking` (by default level 1's
    // corners, away from the player and from each other) so that only the contacts a test makes happen.
    void StartHeldMatch(const std::vector<glm::vec3>& parking = {
                            {-6.0f, 0.2f, 6.0f}, {6.0f, 0.2f, 6.0f}, {6.0f, 0.2f, -6.0f}}) {
        StartMatch();
        RunUntilReleased();
        HoldBots();
        std::vector<Bot*> bots = Bots();
        for (std::size_t i = 0; i < bots.size() && i < parking.size(); ++i)
            Place(bots[i]->object(), parking[i]);
        Frames(2);
    }
    // Steps until the game clock reaches `time`.
    void RunTo(double time) {
        while (engine.clock.time + 1e-9 < time)
            engine.Step(1.0f / 60.0f);
    }
    // Puts a character's feet at a point; the physics takes the move up at its next step.
    static void Place(SceneObject& character, glm::vec3 at) { character.transform.SetPosition(at); }
    // Sets the released bomb down on a character and steps until it has picked it up.
    bool GiveBombTo(SceneObject& character) {
        SceneObject* bomb = gameplay().bomb.get();
        if (!bomb)
            return false;
        bomb->transform.SetPosition(character.transform.position() + glm::vec3(0.0f, 0.9f, 0.0f));
        return RunUntil([&] { return gameplay().bombCarrier == &character; }, 0.2);
    }
    // Brings `other` within touching distance of `character`, 0.9 units along +x: the touch volumes
    // overlap, the bodies do not.
    static void PlaceBeside(SceneObject& other, const SceneObject& character) {
        Place(other, character.transform.position() + glm::vec3(0.9f, 0.0f, 0.0f));
    }
    // Time of the first event of that name at or after `from`, or -1.
    double TimeOf(const std::string& name, double from = 0.0) const {
        for (const Event& e : events) {
            if (e.name == name && e.time >= from)
                return e.time;
        }
        return -1.0;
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
    // Every event as one line of its time, name and text fields, for comparing two runs.
    std::vector<std::string> EventLines() const {
        std::vector<std::string> lines;
        for (const Event& e : events) {
            std::string line = std::to_string(e.time) + " " + e.name;
            for (const auto& [key, value] : e.text)
                line += " " + key + "=" + value;
            lines.push_back(line);
        }
        return lines;
    }

    mutable Engine engine;
    RecordingAudioDevice* audio = nullptr;
    RecordingHaptics* haptics = nullptr;
    std::vector<Event> events;

private:
    MatchEvents::Subscription _heard;  // goes before the events it fills
};
