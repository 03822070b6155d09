// bombtag in the browser: the page loads the assets, fetches an input script if the address names one,
// and calls main with the address's query. The game then runs from the browser's frame loop, and tells
// the page what happens through `window.bombtag` (see site/loader.js).
#include <emscripten.h>

#include <chrono>
#include <memory>

#include "app/runner/GameRunner.h"
#include "app/web/AddressOptions.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/window/WindowError.h"

// clang-format off
EM_JS(void, page_failed, (const char* text), { bombtag.failed(UTF8ToString(text)); });
EM_JS(void, page_lacks, (const char* feature), { bombtag.lacks(UTF8ToString(feature)); });
// clang-format on

namespace {
constexpr const char* inputFile = "/input.jsonl";  // where the page put the fetched script

// The running game; it lives as long as the page.
struct WebGame {
    AddressOptions options;
    Engine engine{"/assets"};
    std::unique_ptr<Host> host;
    std::unique_ptr<GameRunner> runner;
};

WebGame* pageGame = nullptr;  // the page's one game, for the calls the page makes into it

void Start(WebGame& game) {
    const AddressOptions& address = game.options;
    HostOptions hostOptions;
    hostOptions.headless = address.headless && address.autoplay;
    hostOptions.keepTrace = address.trace;
    hostOptions.frameTimes = address.frameTimes;
    game.host = Host::Make(game.engine, hostOptions);
    for (const std::string& problem : address.problems)
        game.host->Notice(problem);
    RunOptions run;
    run.autoplay = address.autoplay;
    run.matches = address.matches;
    run.level = address.level;
    if (!address.input.empty()) {
        run.inputFile = inputFile;
        run.inputName = address.input;
        run.inputOptional = true;
    }
    // the page is the player's to leave; a key never ends the game under it
    run.escapeEnds = false;
    game.runner = std::make_unique<GameRunner>(game.engine, *game.host, run);
    game.runner->Start(nullptr);
}
}  // namespace

// Writes the last frame drawn, at the game's screen size, to /screenshot.png for the page to read;
// returns 0 when there is none (no window, nothing drawn yet).
extern "C" EMSCRIPTEN_KEEPALIVE int bombtag_screenshot() {
    if (!pageGame || !pageGame->host || !pageGame->host->windowed())
        return 0;
    try {
        pageGame->host->SaveScreenshot("/screenshot.png");
        return 1;
    } catch (const std::exception& e) {
        pageGame->host->Notice(std::string("no screenshot: ") + e.what());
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
