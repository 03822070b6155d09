/*
 * Connects the engine to the browser page. The constructor registers the host in a file-wide
 * pointer, through which the two exported functions at the end find the running game. Text leaves
 * through the small JavaScript calls at the top, fed by the trace and report streams, notices and
 * failures. OpenWindow has to come before SceneLoaded and Run, because whether a window exists
 * decides how they behave: with one, the window drives the frames; without one, Run has the
 * browser's loop call HeadlessSlice, which steps the engine itself.
 */
#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <chrono>
#include <stdexcept>

#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/render/GlRenderer.h"
#include "platform/web/WebAnalytics.h"
#include "platform/web/WebPrefsStore.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebWindow.h"
#include "platform/window/WindowError.h"

// clang-format off
EM_JS(void, page_trace_line, (const char* line, int keep), { bombtag.traceLine(UTF8ToString(line), keep); });
// UTF8ToString copies the text into a JavaScript string during the call, so callers may pass the
// c_str() of a temporary.
EM_JS(void, page_report_line, (const char* line), { bombtag.reportLine(UTF8ToString(line)); });
EM_JS(void, page_notice, (const char* text), { bombtag.notice(UTF8ToString(text)); });
EM_JS(void, page_started, (), { bombtag.started(); });
EM_JS(void, page_frame_time, (double ms), { bombtag.frameTimes.push(ms); });
EM_JS(void, page_failed, (const char* text), { bombtag.failed(UTF8ToString(text)); });
EM_JS(void, page_lacks, (const char* feature), { bombtag.lacks(UTF8ToString(feature)); });
// clang-format on

namespace {
// The step of a headless run when Run is given a fixedDelta of zero or less.
constexpr float headlessFrame = 1.0f / 60.0f;
// Headless runs give the browser its frame back this often, so the page stays responsive.
constexpr double headlessSliceSeconds = 0.04;
WebHost* pageHost = nullptr;  // the page has one game
}  // namespace

WebHost* WebHost::page() {
    return pageHost;
}

std::unique_ptr<Host> Host::Make(Engine& engine, const HostOptions& options) {
    return std::make_unique<WebHost>(engine, options);
}

// The line views carry no promise of a terminating zero, which UTF8ToString needs, so each line is
// copied into a std::string first.
WebHost::WebHost(Engine& engine, const HostOptions& options)
    : _engine(engine),
      _options(options),
      _traceLines(
          [this](std::string_view line) { page_trace_line(std::string(line).c_str(), _options.keepTrace); }),
      _reportLines([](std::string_view line) { page_report_line(std::string(line).c_str()); }) {
    pageHost = this;
    if (options.replaying) {
        // the screen the replay was recorded on, drawn or not, laid out as the desktop lays it out
        _engine.display.SetPortraitColumn(true, ColumnRule::WiderThanTall);
        _engine.display.SetDeviceSize(options.width, options.height);
        auto [left, top, right, bottom] = options.safeAreaInsets;
        _engine.display.SetSafeAreaInsets(left, top, right, bottom);
    }
}

// Clears the pointer only if it is still this host's, so destroying an older host does not
// unregister a newer one.
WebHost::~WebHost() {
    if (pageHost == this)
        pageHost = nullptr;
}

// Preferences and analytics both report refusals here; the shared flag keeps the player from being
// told twice.
void WebHost::TellNotKept() {
    if (_toldNotKept)
        return;
    _toldNotKept = true;
    Notice(
        "This browser does not let the game store anything: you can play, but your progress will not be "
        "kept.");
}

// The callbacks hold `this`, so the store must not call them once the host is gone.
std::unique_ptr<PrefsStore> WebHost::OpenPrefs() {
    auto store = std::make_unique<WebPrefsStore>();
    store->onRefused = [this] { TellNotKept(); };
    // progress matters more than the log of what happened
    store->makeRoom = [] { WebStorage::Remove(WebAnalytics::defaultKey); };
    store->onDamaged = [this](const std::string& text) { Notice(text); };
    return store;
}

std::unique_ptr<Analytics> WebHost::OpenAnalytics() {
    auto analytics = std::make_unique<WebAnalytics>();
    analytics->onRefused = [this] { TellNotKept(); };
    return analytics;
}

void WebHost::Notice(const std::string& text) {
    page_notice(text.c_str());
}

void WebHost::Fail(const std::exception& error) {
    if (dynamic_cast<const WindowError*>(&error))
        page_lacks("WebGL 2");  // the page checked that the browser knows of it; it may still refuse it
    else
        page_failed(error.what());
}

// A headless run leaves `_window` null, which the other methods test instead of the option.
void WebHost::OpenWindow() {
    if (!_options.headless)
        _window = std::make_unique<WebWindow>(_engine, _options);
}

void WebHost::SceneLoaded() {
    if (_window)
        _window->MakeContext();
}

// Keeps the callbacks in members because the headless branch returns at once while the browser
// goes on calling HeadlessSlice; the host must therefore outlive the loop. HoldOnReturn has to be
// called before this, as its function is handed to the window here.
void WebHost::Run(std::function<bool()> over, float fixedDelta, std::function<void()> ended) {
    _over = std::move(over);
    _ended = std::move(ended);
    _fixedDelta = fixedDelta > 0.0f ? fixedDelta : headlessFrame;
    page_started();
    if (!_window) {
        // A rate of 0 runs the slice at the browser's own animation frames, and EM_FALSE makes
        // this call return instead of unwinding the stack.
        emscripten_set_main_loop_arg(HeadlessSlice, this, 0, EM_FALSE);
        return;
    }
    if (_options.frameTimes)
        _window->renderer().SetFinishEachFrame(true);
    if (_inPlay)
        _window->HoldOnReturn(_inPlay);
    _window->Run(
        [this] {
            if (_options.frameTimes)
                page_frame_time(_window->lastFrameMilliseconds());
            if (!_over())
                return false;
            if (_ended)
                _ended();
            return true;
        },
        fixedDelta, [this] { _engine.audio = OpenAlAudioDevice::OpenDefault(); });
}

// Steps the engine until the slice is used up. The clock is read before each step, so the last one
// may overrun: with steps of 15 ms, they start at 0, 15 and 30 ms and the slice ends at 45.
void WebHost::HeadlessSlice(void* self) {
    WebHost& host = *static_cast<WebHost*>(self);
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(headlessSliceSeconds)) {
        if (host._over()) {
            // Without the cancel the browser would call the slice again and `_ended` would run a
            // second time.
            emscripten_cancel_main_loop();
            if (host._ended)
                host._ended();
            return;
        }
        host._engine.Step(host._fixedDelta);
    }
}

bool WebHost::SavePageScreenshot(const std::string& file) {
    return _window && _window->SaveScreenshot(file);
}

void WebHost::SaveScreenshot(const std::filesystem::path& file) const {
    if (!_window)
        throw std::runtime_error(file.string() + ": a headless run draws no picture");
    _window->renderer().LastFrame().SavePng(file);
}

// Writes the last frame drawn, at the game's screen size, to /screenshot.png for the page to read;
// returns 0 when there is none (no window, nothing drawn yet).
extern "C" EMSCRIPTEN_KEEPALIVE int bombtag_screenshot() {
    WebHost* host = WebHost::page();
    if (!host || !host->windowed())
        return 0;
    // The caller is JavaScript, so a failed save becomes a notice and a 0 instead of an exception
    // leaving the game.
    try {
        return host->SavePageScreenshot("/screenshot.png") ? 1 : 0;
    } catch (const std::exception& e) {
        host->Notice(std::string("no screenshot: ") + e.what());
        return 0;
    }
}

// The game's clock: scaled game time in seconds since the game started.
extern "C" EMSCRIPTEN_KEEPALIVE double bombtag_game_time() {
    WebHost* host = WebHost::page();
    return host ? host->engine().clock.time : 0.0;
}
