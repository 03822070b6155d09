#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "app/runner/RunOptions.h"
#include "platform/input/ReplayHeader.h"

class Engine;
class Host;
class InputSource;
class MatchReport;
class PrefsStore;

// One run of the game on any host: it opens the stores and the trace, loads the main scene, picks who
// plays the player (an input script, the autopilot, or the player's own pointer), and runs frames until
// the run is over: the frames or game time asked for, Escape, or with the autopilot every match printed
// also booked (its result screen left, so the store and the analytics count it). A match the autopilot
// cannot end within 600 s of game time stops the run as a fault. The report's summary gives the elapsed
// time of the run. A recording starts with what its match starts from and ends with the time the run
// ended, so that it replays as it was played.
class GameRunner {
public:
    GameRunner(Engine& engine, Host& host, RunOptions options);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // Starts the run; `ended` gets the exit code once the run is over (before Start returns on a host
    // whose loop blocks, later in the browser). Throws on a store, window, script or asset that fails.
    void Start(std::function<void(int code)> ended);
    // Writes what the run has recorded so far to `copy` as a replay that ends at the current game time.
    // Throws std::runtime_error naming the file when it cannot be written, std::logic_error when the run
    // records nothing.
    void SaveReplay(const std::filesystem::path& copy);

private:
    void OpenStores();
    void ChooseInput();
    // Opens the recording and writes its first line, what the match starts from.
    void StartRecording();
    // The game's screen and its insets, as a replay's first line gives them.
    ReplayHeader ScreenNow() const;
    bool Over();
    int Finish();

    Engine& _engine;
    Host& _host;
    RunOptions _options;
    std::unique_ptr<InputSource> _source;
    std::unique_ptr<MatchReport> _report;
    PrefsStore* _prefs = nullptr;  // the store the run opened, owned by the game's preferences
    std::ofstream _record;
    std::optional<double> _end;    // the game time at which the script's recording ended
    ReplayHeader _recordedScreen;  // the screen the recording began on
    bool _toldScreenChanged = false;
    std::chrono::steady_clock::time_point _started;
    int _frames = 0;
    int _seen = 0;  // matches finished when the current one started
    double _matchStart = 0.0;
    bool _stalled = false;
};
