// bombtag in the browser: the page loads the assets, fetches an input script if the address names one,
// and calls main with the address's query. The game then runs from the browser's frame loop, and tells
// the page what happens through `window.bombtag` (see site/loader.js).
#include <emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <ostream>

#include "app/bombtag/MatchReport.h"
#include "app/web/AddressOptions.h"
#include "app/web/PageLines.h"
#include "core/Autopilot.h"
#include "core/Boot.h"
#include "platform/analytics/WebAnalytics.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/WebPrefsStore.h"
#include "platform/render/GlRenderer.h"
#include "platform/window/WebWindow.h"
#include "platform/window/WindowError.h"
#include "progression/PlayerPreferences.h"
#include "services/MatchContext.h"
#include "services/MatchRules.h"

// clang-format off
EM_JS(void, page_trace_line, (const char* line, int keep), { bombtag.traceLine(UTF8ToString(line), keep); });
EM_JS(void, page_report_line, (const char* line), { bombtag.reportLine(UTF8ToString(line)); });
EM_JS(void, page_notice, (const char* text), { bombtag.notice(UTF8ToString(text)); });
EM_JS(void, page_failed, (const char* text), { bombtag.failed(UTF8ToString(text)); });
EM_JS(void, page_lacks, (const char* feature), { bombtag.lacks(UTF8ToString(feature)); });
EM_JS(void, page_started, (), { bombtag.started(); });
EM_JS(void, page_frame_time, (double ms), { bombtag.frameTimes.push(ms); });
// clang-format on

namespace {
constexpr float fixedFrame = 1.0f / 60.0f;
constexpr const char* inputFile = "/input.jsonl";  // where the page put the fetched script
// Headless runs give the browser its frame back this often, so the page stays responsive.
constexpr double headlessSliceSeconds = 0.04;

// The running game and what it tells the page; it lives as long as the page.
struct WebGame {
    AddressOptions options;
    Engine engine{"/assets"};
    PageLines traceLines{
        [this](std::string_view line) { page_trace_line(std::string(line).c_str(), options.trace); }};
    std::ostream trace{&traceLines};
    PageLines reportLines{[](std::string_view line) { page_report_line(std::string(line).c_str()); }};
    std::ostream reportOut{&reportLines};
    std::unique_ptr<WebWindow> window;
    std::unique_ptr<InputSource> source;
    std::unique_ptr<MatchReport> report;
    bool toldNotKept = false;
    double wallSeconds = 0.0;  // spent in engine steps
    bool over = false;

    void TellNotKept() {
        if (toldNotKept)
            return;
        toldNotKept = true;
        page_notice(
            "This browser does not let the game store anything: you can play, but your progress "
            "will not be kept.");
    }
};

void OpenStores(WebGame& game) {
    auto store = std::make_unique<WebPrefsStore>();
    store->onRefused = [&game] { game.TellNotKept(); };
    if (game.options.level)
        store->SetInt("level", *game.options.level);
    PlayerPreferences::UseStore(game.engine, std::move(store));
    auto analytics = std::make_unique<WebAnalytics>();
    analytics->onRefused = [&game] { game.TellNotKept(); };
    game.engine.analytics = std::move(analytics);
    // the trace carries the analytics events without their wall-clock stamp, as on the desktop
    MatchContext::Of(game.engine).trace.MirrorAnalytics(*game.engine.analytics);
}

// The script the address named, or the autopilot; a script that does not load is left out and named.
void ChooseInput(WebGame& game) {
    if (!game.options.input.empty()) {
        auto script = std::make_unique<ScriptedInput>();
        try {
            InputScript::Load(inputFile, game.engine.display.renderScale(), *script);
            game.source = std::move(script);
        } catch (const InputScript::Error& e) {
            // the message names the page's copy of the script; the player knows it by its address
            std::string why = e.what();
            if (why.rfind(inputFile, 0) == 0)
                why = game.options.input + why.substr(std::string_view(inputFile).size());
            page_notice(("input=" + game.options.input + " is left out: " + why).c_str());
        }
    }
    if (!game.source && game.options.autoplay)
        game.source = std::make_unique<Autopilot>(game.engine);
    if (game.options.autoplay)
        game.report = std::make_unique<MatchReport>(game.engine, game.reportOut);
    game.engine.input.SetSource(game.source.get());
}

// Whether the run is over: only an autopilot run ends, after its matches.
bool Finished(WebGame& game) {
    if (game.over || !game.report || game.report->finished() < game.options.matches)
        return game.over;
    game.over = true;
    game.report->PrintSummary(game.wallSeconds);
    return true;
}

void HeadlessSlice(void* user) {
    WebGame& game = *static_cast<WebGame*>(user);
    auto start = std::chrono::steady_clock::now();
    double spent = 0.0;
    while (spent < headlessSliceSeconds && !Finished(game)) {
        game.engine.Step(fixedFrame);
        spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    game.wallSeconds += spent;
    if (game.over)
        emscripten_cancel_main_loop();
}

void Start(WebGame& game) {
    OpenStores(game);
    MatchContext::Of(game.engine).trace.Open(&game.trace, &game.engine.clock);
    bool headless = game.options.headless && game.options.autoplay;
    if (!headless)
        game.window = std::make_unique<WebWindow>(game.engine);
    LoadMainScene(game.engine);
    if (game.window)
        game.window->MakeContext();
    ChooseInput(game);
    page_started();
    if (headless) {
        emscripten_set_main_loop_arg(HeadlessSlice, &game, 0, EM_FALSE);
        return;
    }
    if (game.options.frameTimes)
        game.window->renderer().SetFinishEachFrame(true);
    // scripted and autopilot runs step by whole frames, so they play the match a headless run plays
    float fixedDelta = game.source ? fixedFrame : 0.0f;
    WebWindow* window = game.window.get();
    // A player coming back to the tab finds a match under way waiting for them; a script or the autopilot
    // has nobody to tap, and carries on.
    if (!game.source)
        window->HoldOnReturn([&game] {
            const Ref<MatchRules>& rules = MatchContext::Of(game.engine).registry.gameplayManager;
            return rules && rules->state() == SceneState::InGame;
        });
    window->Run(
        [&game, window] {
            game.wallSeconds += window->lastFrameMilliseconds() / 1000.0;
            if (game.options.frameTimes)
                page_frame_time(window->lastFrameMilliseconds());
            return Finished(game);
        },
        fixedDelta, [&game] { game.engine.audio = OpenAlAudioDevice::OpenDefault(); });
}
}  // namespace

namespace {
WebGame* pageGame = nullptr;  // the page's one game, for the calls the page makes into it
}  // namespace

// Writes the last frame drawn to /screenshot.png for the page to read (the whole canvas where the game
// keeps a column); returns 0 when there is none yet (no window, nothing drawn; ask again a frame later).
extern "C" EMSCRIPTEN_KEEPALIVE int bombtag_screenshot() {
    if (!pageGame || !pageGame->window)
        return 0;
    try {
        return pageGame->window->SaveScreenshot("/screenshot.png") ? 1 : 0;
    } catch (const std::exception& e) {
        page_notice((std::string("no screenshot: ") + e.what()).c_str());
        return 0;
    }
}

// The game's clock: scaled game time in seconds since the game started.
extern "C" EMSCRIPTEN_KEEPALIVE double bombtag_game_time() {
    return pageGame ? pageGame->engine.clock.time : 0.0;
}

// argv[1] is the address's query; argv[2], when there, says why the input script could not be fetched.
int main(int argc, char** argv) {
    auto* game = new WebGame();  // lives as long as the page
    pageGame = game;
    game->options = AddressOptions::Parse(argc > 1 ? argv[1] : "");
    if (argc > 2 && argv[2][0] != '\0') {
        game->options.problems.push_back("input=" + game->options.input + " is left out: " + argv[2]);
        game->options.input.clear();
    }
    for (const std::string& problem : game->options.problems)
        page_notice(problem.c_str());
    game->engine.random.Seed(game->options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())));
    try {
        Start(*game);
    } catch (const WindowError&) {
        page_lacks("WebGL 2");  // the page checked that the browser knows of it; it may still refuse it
    } catch (const std::exception& e) {
        page_failed(e.what());
    }
    return 0;
}
