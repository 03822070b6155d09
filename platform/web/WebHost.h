#pragma once

#include <memory>
#include <ostream>

#include "platform/host/Host.h"
#include "platform/web/PageLines.h"

class WebWindow;

// The browser page: its canvas with WebGL 2, touch, keys and sound (from the player's first touch), frames
// from the browser's own loop, preferences and analytics in the page's local storage, and the trace, the
// report and notices handed to the page's script (`window.bombtag`). A headless run (for measuring) draws
// nothing and gives the browser its frame back every few hundredths of a second.
class WebHost final : public Host {
public:
    WebHost(Engine& engine, const HostOptions& options);
    ~WebHost() override;

    std::unique_ptr<PrefsStore> OpenPrefs() override;
    std::unique_ptr<Analytics> OpenAnalytics() override;
    std::ostream* trace() override { return &_trace; }
    std::ostream& report() override { return _report; }
    void Notice(const std::string& text) override;
    void Fail(const std::exception& error) override;
    void OpenWindow() override;
    void SceneLoaded() override;
    bool windowed() const override { return _window != nullptr; }
    void Run(std::function<bool()> over, float fixedDelta, std::function<void()> ended) override;
    void HoldOnReturn(std::function<bool()> inPlay) override { _inPlay = std::move(inPlay); }
    void SaveScreenshot(const std::filesystem::path& file) const override;
    // Writes the last frame drawn to `file` for the page, the whole canvas where the game keeps a column;
    // false when there is no such frame yet (ask again a frame later).
    bool SavePageScreenshot(const std::string& file);

    // The page's one host, for the calls the page makes into the game; null before it is made.
    static WebHost* page();
    // The game this host runs.
    Engine& engine() const { return _engine; }

private:
    static void HeadlessSlice(void* self);
    // Tells the page once that nothing the game stores will be kept.
    void TellNotKept();

    Engine& _engine;
    HostOptions _options;
    PageLines _traceLines;
    std::ostream _trace{&_traceLines};
    PageLines _reportLines;
    std::ostream _report{&_reportLines};
    std::unique_ptr<WebWindow> _window;
    std::function<bool()> _over;
    std::function<void()> _ended;
    std::function<bool()> _inPlay;
    float _fixedDelta = 0.0f;
    bool _toldNotKept = false;
};
