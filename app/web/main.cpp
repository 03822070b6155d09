// bombtag in the browser: the page loads the assets, fetches an input script if the address names one,
// and calls main with the address's query. The game then runs from the browser's frame loop, and tells
// the page what happens through `window.bombtag` (see site/loader.js).
#include <chrono>
#include <memory>

#include "app/runner/GameRunner.h"
#include "app/web/AddressOptions.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"

namespace {
constexpr const char* inputFile = "/input.jsonl";  // where the page put the fetched script

// The running game; it lives as long as the page.
struct WebGame {
    AddressOptions options;
    Engine engine{"/assets"};
    std::unique_ptr<Host> host;
    std::unique_ptr<GameRunner> runner;
};

void Start(WebGame& game) {
    const AddressOptions& address = game.options;
    RunOptions run;
    run.autoplay = address.autoplay;
    run.matches = address.matches;
    run.level = address.level;
    if (!address.input.empty()) {
        run.inputFile = inputFile;
        run.inputName = address.input;
        run.inputOptional = true;
    }
    run.tracedPage = address.trace;
    // the page is the player's to leave; a key never ends the game under it
    run.escapeEnds = false;
    game.runner = std::make_unique<GameRunner>(game.engine, *game.host, run);
    game.runner->Start(nullptr);
}
}  // namespace

// argv[1] is the address's query; argv[2], when there, says why the input script could not be fetched.
int main(int argc, char** argv) {
    auto* game = new WebGame();  // lives as long as the page
    game->options = AddressOptions::Parse(argc > 1 ? argv[1] : "");
    if (argc > 2 && argv[2][0] != '\0') {
        game->options.problems.push_back("input=" + game->options.input + " is left out: " + argv[2]);
        game->options.input.clear();
    }
    HostOptions hostOptions;
    hostOptions.headless = game->options.headless && game->options.autoplay;
    hostOptions.keepTrace = game->options.trace;
    hostOptions.frameTimes = game->options.frameTimes;
    game->host = Host::Make(game->engine, hostOptions);
    for (const std::string& problem : game->options.problems)
        game->host->Notice(problem);
    game->engine.random.Seed(game->options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())));
    try {
        Start(*game);
    } catch (const std::exception& e) {
        game->host->Fail(e);
    }
    return 0;
}
