#pragma once

#include <fstream>
#include <memory>

#include "platform/host/Host.h"
#include "platform/prefs/DataFolder.h"

class Window;

// The desktop: an SDL window with OpenGL and OpenAL sound, or no window at all for headless runs (frames
// stepped as fast as they compute); preferences in SQLite and analytics as JSON lines in the data folder,
// the trace in a file, the report on standard output and notices on standard error.
class DesktopHost final : public Host {
public:
    DesktopHost(Engine& engine, const HostOptions& options);
    ~DesktopHost() override;

    std::unique_ptr<PrefsStore> OpenPrefs() override;
    std::unique_ptr<Analytics> OpenAnalytics() override;
    std::ostream* trace() override { return _trace.is_open() ? &_trace : nullptr; }
    std::string CloseTrace() override;
    std::ostream& report() override;
    void Notice(const std::string& text) override;
    void Fail(const std::exception& error) override;
    void OpenWindow() override;
    bool windowed() const override { return _window != nullptr; }
    void Run(std::function<bool()> over, float fixedDelta, std::function<void()> ended) override;
    void SaveScreenshot(const std::filesystem::path& file) const override;

private:
    Engine& _engine;
    HostOptions _options;
    DataFolder _data;
    std::ofstream _trace;
    std::unique_ptr<Window> _window;
};
