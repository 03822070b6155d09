/*
 * Runs the engine on a desktop, with a window or headless. The constructor readies the display,
 * data folder and trace file; OpenWindow then creates the window and its sound unless the run is
 * headless, and Run drives frames through the window if there is one, else in a plain loop.
 * Whether a window exists, not the headless option, decides how Run and SaveScreenshot behave, so
 * OpenWindow has to come before them.
 */
#include "platform/desktop/DesktopHost.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/desktop/SqlitePrefsStore.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/window/WindowError.h"
#include "platform/window/WindowOptions.h"

namespace {
constexpr float headlessFrame = 1.0f / 60.0f;
}  // namespace

std::unique_ptr<Host> Host::Make(Engine& engine, const HostOptions& options) {
    return std::make_unique<DesktopHost>(engine, options);
}

DesktopHost::DesktopHost(Engine& engine, const HostOptions& options)
    : _engine(engine),
      _options(options),
      _data(options.dataDir.empty() ? DataFolder::DefaultLocation()
                                    : std::filesystem::path(options.dataDir)) {
    _engine.pictures = !options.headless;
    _engine.display.SetDeviceSize(options.width, options.height);
    // as the window does, so that a headless run plays what a window of that size shows
    _engine.display.SetPortraitColumn(true);
    auto [left, top, right, bottom] = options.safeAreaInsets;
    _engine.display.SetSafeAreaInsets(left, top, right, bottom);
    if (!options.traceFile.empty()) {
        _trace.open(options.traceFile);
        if (!_trace)
            throw std::runtime_error(options.traceFile + ": cannot be written");
    }
}

// Defaulted here, where Window is a complete type; the header only declares it, which is not
// enough to destroy it.
DesktopHost::~DesktopHost() = default;

std::unique_ptr<PrefsStore> DesktopHost::OpenPrefs() {
    return std::make_unique<SqlitePrefsStore>(_data);
}

std::unique_ptr<Analytics> DesktopHost::OpenAnalytics() {
    return std::make_unique<JsonLinesAnalytics>(_data);
}

std::string DesktopHost::CloseTrace() {
    if (!_trace.is_open())
        return "";
    // Closing flushes what is still buffered, so a full disk may show only here; errno is cleared
    // first so that an older error is not given as the cause.
    errno = 0;
    _trace.close();
    // The fail state also keeps failures of earlier writes; errno may then still be 0, and the
    // general wording is used.
    if (!_trace.fail())
        return "";
    std::string why = errno != 0 ? std::strerror(errno) : "the write failed";
    return "the trace " + _options.traceFile + " could not be written whole (" + why + ")";
}

std::ostream& DesktopHost::report() {
    return std::cout;
}

void DesktopHost::Notice(const std::string& text) {
    std::cerr << "bombtag: " << text << "\n";
}

void DesktopHost::Fail(const std::exception& error) {
    Notice(error.what());
    if (dynamic_cast<const WindowError*>(&error))
        Notice("no window could be opened; run with --headless");
}

void DesktopHost::OpenWindow() {
    if (_options.headless)
        return;
    WindowOptions windowOptions;
    windowOptions.width = _options.width;
    windowOptions.height = _options.height;
    windowOptions.safeAreaInsets = _options.safeAreaInsets;
    windowOptions.keepWindowPicture = _options.keepWindowPicture;
    windowOptions.watchOnly = _options.replaying;
    _window = std::make_unique<Window>(_engine, windowOptions);
    _engine.audio = OpenAlAudioDevice::OpenDefault();
}

void DesktopHost::Run(std::function<bool()> over, float fixedDelta, std::function<void()> ended) {
    if (_window) {
        _window->Run(over, fixedDelta);
    } else {
        // A fixedDelta of 0 or less means 1/60 second a step; nothing waits for real time, so 600
        // steps play ten seconds of game as fast as they compute.
        float dt = fixedDelta > 0.0f ? fixedDelta : headlessFrame;
        while (!over())
            _engine.Step(dt);
    }
    if (ended)
        ended();
}

void DesktopHost::SaveScreenshot(const std::filesystem::path& file) const {
    if (!_window)
        throw std::runtime_error(file.string() + ": a headless run draws no picture");
    _window->SaveScreenshot(file);
}
