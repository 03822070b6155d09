#include "app/runner/GameRunner.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/runner/BuildId.h"
#include "app/runner/MatchReport.h"
#include "core/Autopilot.h"
#include "core/Boot.h"
#include "platform/analytics/MemoryAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/input/InputScript.h"
#include "platform/input/ReplayHeader.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/PrefsStore.h"
#include "progression/PlayerPreferences.h"
#include "services/Looks.h"
#include "services/MatchContext.h"
#include "services/MatchRules.h"
#include "ui/HowToPlayCard.h"

namespace {
constexpr float fixedFrame = 1.0f / 60.0f;
// A match the autopilot cannot finish in this much game time is a fault worth stopping for.
constexpr double matchTimeLimit = 600.0;
}  // namespace

GameRunner::GameRunner(Engine& engine, Host& host, RunOptions options)
    : _engine(engine), _host(host), _options(std::move(options)) {}

GameRunner::~GameRunner() {
    _engine.input.SetSource(nullptr);
    _engine.input.observer = nullptr;
    MatchContext::Of(_engine).trace.Open(nullptr, nullptr);
}

void GameRunner::OpenStores() {
    std::unique_ptr<PrefsStore> store;
    if (_options.storesInMemory)
        store = std::make_unique<MemoryPrefsStore>();
    else
        store = _host.OpenPrefs();
    _prefs = store.get();
    PlayerPreferences::UseStore(_engine, std::move(store));
    PlayerPreferences& prefs = PlayerPreferences::Of(_engine);
    // The look is seen in the match: a replay starts the player in the one it was recorded in, and one
    // this build does not have is refused before anything is stored.
    if (!_options.look.empty()) {
        int look = LookIndex(_options.look);
        if (look < 0)
            throw InputScript::Error((_options.inputName.empty() ? _options.inputFile : _options.inputName) +
                                     ": the player wears the look \"" + _options.look +
                                     "\" in this replay, and this build has no such look");
        prefs.GiveLook(look);
    }
    if (_options.level)
        _prefs->SetInt("level", *_options.level);
    if (_options.coins)
        prefs.UpdateCoins(*_options.coins);
    if (_options.storesInMemory)
        _engine.analytics = std::make_unique<MemoryAnalytics>();
    else
        _engine.analytics = _host.OpenAnalytics();
    if (std::ostream* out = _host.trace())
        MatchContext::Of(_engine).trace.Open(out, &_engine.clock);
}

void GameRunner::ChooseInput() {
    if (!_options.inputFile.empty()) {
        auto script = std::make_unique<ScriptedInput>();
        try {
            _end = InputScript::Load(_options.inputFile, _engine.display.renderScale(), *script);
            _source = std::move(script);
        } catch (const InputScript::Error& e) {
            if (!_options.inputOptional)
                throw;
            // the message names the host's copy of the script; the player knows it by its own name
            std::string why = e.what();
            if (!_options.inputName.empty() && why.rfind(_options.inputFile, 0) == 0)
                why = _options.inputName + why.substr(_options.inputFile.size());
            _host.Notice("input=" + _options.inputName + " is left out: " + why);
        }
    }
    if (!_source && _options.autoplay)
        _source = std::make_unique<Autopilot>(_engine);
    if (_options.autoplay)
        _report = std::make_unique<MatchReport>(_engine, _host.report());
    _engine.input.SetSource(_source.get());
    // Only a person at the window is shown how to play; scripts, the autopilot and traced pages start with
    // a tap, and so does a recording, which must replay as it was played.
    if (_host.windowed() && !_source && _options.recordFile.empty() && !_options.tracedPage)
        HowToPlayCard::Offer(_engine);
    if (_host.windowed() && !_options.recordFile.empty())
        StartRecording();
}

void GameRunner::StartRecording() {
    _record.open(_options.recordFile);
    if (!_record)
        throw std::runtime_error(_options.recordFile + ": cannot be written");
    ReplayHeader header = ScreenNow();
    header.build = BuildId();
    header.seed = _options.seed;
    header.level = PlayerPreferences::Of(_engine).GetLevel();
    header.coins = PlayerPreferences::Of(_engine).coins();
    header.look = Looks()[static_cast<std::size_t>(PlayerPreferences::Of(_engine).WornLook())].id;
    _record << header.Line();
    _recordedScreen = header;
    _engine.input.observer = [this](InputEvent& event) {
        float scale = _engine.display.renderScale();
        event = InputScript::AsReplayed(event, scale);
        InputScript::WriteLine(_record, _engine.clock.time, event, scale);
    };
}

ReplayHeader GameRunner::ScreenNow() const {
    // The game's screen is the column a wide window keeps; its insets are taken from the column's sides,
    // so that a screen of the column's size alone lays the interface out the same.
    const Display& display = _engine.display;
    Rect column = display.column();
    auto [left, top, right, bottom] = display.safeAreaInsets();
    ReplayHeader screen;
    screen.width = static_cast<int>(column.width);
    screen.height = static_cast<int>(column.height);
    screen.safeArea = {std::max(0.0f, left - column.x), top,
                       std::max(0.0f, right - (static_cast<float>(display.deviceWidth()) - column.xMax())),
                       bottom};
    return screen;
}

void GameRunner::SaveReplay(const std::filesystem::path& copy) {
    if (!_record.is_open())
        throw std::logic_error("SaveReplay: the run records nothing");
    _record.flush();
    std::filesystem::copy_file(_options.recordFile, copy, std::filesystem::copy_options::overwrite_existing);
    std::ofstream out(copy, std::ios::app);
    InputScript::WriteEnd(out, _engine.clock.time);
    if (!out.flush())
        throw std::runtime_error(copy.string() + ": cannot be written");
}

void GameRunner::Start(std::function<void(int code)> ended) {
    OpenStores();
    _host.OpenWindow();
    LoadMainScene(_engine);
    _host.SceneLoaded();
    ChooseInput();
    // Scripts, the autopilot, recordings and screenshots step by whole frames: the same input then
    // plays the same match in a window, headless and in the browser.
    bool fixedFrames =
        _source || !_options.recordFile.empty() || !_options.screenshotFile.empty() || !_host.windowed();
    // A player coming back to the game finds a match under way waiting for them; a script or the
    // autopilot has nobody to tap, and carries on.
    if (!_source) {
        _host.HoldOnReturn([this] {
            const Ref<MatchRules>& rules = MatchContext::Of(_engine).registry.gameplayManager;
            return rules && rules->state() == SceneState::InGame;
        });
    }
    _started = std::chrono::steady_clock::now();
    _host.Run([this] { return Over() || (++_frames, false); }, fixedFrames ? fixedFrame : 0.0f,
              [this, ended = std::move(ended)] {
                  int code = Finish();
                  if (ended)
                      ended(code);
              });
}

bool GameRunner::Over() {
    const RunOptions& o = _options;
    // A replay plays on the screen its recording began on; one that changed shape on the way (a window
    // resized, a phone turned) may replay another match, and the player should know before sharing it.
    if (_record.is_open() && !_toldScreenChanged) {
        ReplayHeader now = ScreenNow();
        if (now.width != _recordedScreen.width || now.height != _recordedScreen.height ||
            now.safeArea != _recordedScreen.safeArea) {
            _toldScreenChanged = true;
            _host.Notice(
                "the screen changed shape during the recording: its replay plays on the first shape (" +
                std::to_string(_recordedScreen.width) + "x" + std::to_string(_recordedScreen.height) +
                ") and may not play the same match");
        }
    }
    if (o.escapeEnds && _engine.input.KeyPressed(Key::Escape))
        return true;
    if (o.frames >= 0 && _frames >= o.frames)
        return true;
    if (o.until && _engine.clock.time + 1e-6 >= *o.until)
        return true;
    if (_end && _engine.clock.time + 1e-6 >= *_end)
        return true;
    if (!o.screenshotFile.empty() && _engine.clock.time + 1e-6 >= o.screenshotAt)
        return true;
    if (_report) {
        if (_report->finished() != _seen) {
            _seen = _report->finished();
            _matchStart = _engine.clock.time;
        }
        // The last match ends through its result screen, as a player's would, so that what is
        // stored agrees with what was printed.
        if (_report->booked() >= o.matches)
            return true;
        if (_engine.clock.time - _matchStart > matchTimeLimit)
            return _stalled = true;
    }
    // Headless with nothing to play and no limit: one frame shows the scene loads.
    return !_host.windowed() && !_report && o.frames < 0 && !o.until && !_end && _frames > 0;
}

int GameRunner::Finish() {
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
    _engine.input.SetSource(nullptr);
    _engine.input.observer = nullptr;
    if (!_options.screenshotFile.empty())
        _host.SaveScreenshot(_options.screenshotFile);
    if (_stalled) {
        _host.Notice("match " + std::to_string(_seen + 1) + " did not end within " +
                     std::to_string(static_cast<int>(matchTimeLimit)) + " s of game time");
        return 1;
    }
    if (_report)
        _report->PrintSummary(wallSeconds);
    if (_record.is_open()) {
        InputScript::WriteEnd(_record, _engine.clock.time);
        _record.close();
        // a recording that stops short would replay a different match
        if (_record.fail()) {
            _host.Notice("the recording " + _options.recordFile + " could not be written whole");
            return 1;
        }
    }
    // A trace that stops short (a full disk) must not pass for a whole one.
    MatchContext::Of(_engine).trace.Open(nullptr, nullptr);
    if (std::string problem = _host.CloseTrace(); !problem.empty()) {
        _host.Notice(problem);
        return 1;
    }
    // Progress the disk refused all run long is lost: a run without a window says so in its exit code too.
    if (_prefs && !_prefs->SaveBeforeExit() && !_host.windowed())
        return 1;
    return 0;
}
