#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/host/HostOptions.h"

class Analytics;
class Engine;
class PrefsStore;

// The machine the game runs on, seen the same way on a desktop and in a browser page: its window and
// frame loop, the input and sound that come with the window, where preferences and analytics are kept,
// where the trace and the autopilot's report go, and how the player is told of trouble. The build links
// one implementation (the desktop's or the browser's); nothing above the engine names either.
class Host {
public:
    // The host this build runs on, for `engine`; the screen's size is set at once.
    static std::unique_ptr<Host> Make(Engine& engine, const HostOptions& options);
    virtual ~Host() = default;

    // The preference store where this host keeps it; a damaged one is moved aside and reported.
    virtual std::unique_ptr<PrefsStore> OpenPrefs() = 0;
    // The analytics sink where this host keeps it.
    virtual std::unique_ptr<Analytics> OpenAnalytics() = 0;
    // Where the trace goes, or null when the run keeps none.
    virtual std::ostream* trace() = 0;
    // Writes out what the trace still holds; returns why some of it could not be written (a full disk),
    // naming its file, or "" when all of it was kept.
    virtual std::string CloseTrace() { return ""; }
    // Where the autopilot's report goes.
    virtual std::ostream& report() = 0;
    // Tells the player something they should know but that does not stop the game.
    virtual void Notice(const std::string& text) = 0;
    // Tells the player why the game could not go on (a window the machine cannot open among them).
    virtual void Fail(const std::exception& error) = 0;

    // Opens the window with its renderer, input and sound, when the run has one; throws WindowError.
    virtual void OpenWindow() = 0;
    // Called once the main scene has loaded, before the first frame.
    virtual void SceneLoaded() {}
    // Whether frames are drawn for a player to see.
    virtual bool windowed() const = 0;
    // Runs frames until `over` says so (asked between frames) or the player quits, then calls `ended`.
    // Each frame lasts `fixedDelta` seconds when that is above 0 (whole frames, as many as real time
    // covers), else the real time passed. The desktop returns when the run is over; the browser returns at
    // once and runs the frames from its own loop.
    virtual void Run(std::function<bool()> over, float fixedDelta, std::function<void()> ended) = 0;
    // Asks `inPlay`, whenever the player comes back to a game they had left (a browser tab shown again),
    // whether a match is under way; if so, game time stands still until the player taps. Hosts the player
    // cannot leave that way ignore it.
    virtual void HoldOnReturn(std::function<bool()> inPlay) { (void)inPlay; }
    // Writes the last frame drawn as a PNG; throws std::runtime_error naming the file when it cannot.
    virtual void SaveScreenshot(const std::filesystem::path& file) const = 0;
};
