// bombtag in the browser: the page loads the assets, fetches an input script or a replay if the address
// names one, and calls main with the address's query. The game then runs from the browser's frame loop,
// and tells the page what happens through `window.bombtag` (see site/loader.js).
#include <emscripten.h>

#include <chrono>
#include <memory>

#include "app/runner/GameRunner.h"
#include "app/runner/ReplayStart.h"
#include "app/web/AddressOptions.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/input/InputScript.h"

// clang-format off
EM_JS(void, page_recording, (), { bombtag.recording = true; });
// clang-format on

namespace {
constexpr const char* inputFile = "/input.jsonl";         // where the page put the fetched script
constexpr const char* recordFile = "/recording.jsonl";    // the player's input, as it is recorded
constexpr const char* savedReplayFile = "/replay.jsonl";  // a replay saved for the page to hand over

// The running game; it lives as long as the page.
struct WebGame {
    AddressOptions options;
    std::optional<ReplayHeader> replay;
    std::uint64_t seed = 0;
    Engine engine{"/assets"};
    std::unique_ptr<Host> host;
    std::unique_ptr<GameRunner> runner;
};
WebGame* theGame = nullptr;

// The replay's first line, checked against the address; throws InputScript::Error saying why a replay
// must not play. A script fetched as `input` that turns out to be a replay plays as one.
std::optional<ReplayHeader> ReadReplay(const AddressOptions& address) {
    const std::string& shown = address.replay.empty() ? address.input : address.replay;
    if (shown.empty())
        return std::nullopt;
    std::optional<ReplayHeader> header = ReplayStart::Read(inputFile, shown);
    if (!header && !address.replay.empty())
        throw InputScript::Error("replay=" + shown +
                                 " is not a replay: its first line does not say where its match starts");
    if (!header)
        return header;
    auto contradiction = [&](const std::string& option, const std::string& recorded) {
        throw InputScript::Error(ReplayStart::Contradiction(option, shown, recorded));
    };
    if (address.seed && *address.seed != header->seed)
        contradiction("seed=" + std::to_string(*address.seed), "seed " + std::to_string(header->seed));
    if (address.level && *address.level != header->level)
        contradiction("level=" + std::to_string(*address.level),
                      "level " + std::to_string(header->level) + " stored");
    return header;
}

void Start(WebGame& game) {
    const AddressOptions& address = game.options;
    RunOptions run;
    run.autoplay = address.autoplay;
    run.matches = address.matches;
    run.level = address.level;
    run.seed = game.seed;
    if (!address.input.empty() || game.replay) {
        run.inputFile = inputFile;
        run.inputName = address.replay.empty() ? address.input : address.replay;
        // a plain script that does not load is left out; a replay that does not is never half played
        run.inputOptional = !game.replay;
    }
    // a replay keeps its stores in memory: watching one must not book its matches as the player's
    if (game.replay)
        ReplayStart::Apply(*game.replay, run, false);
    if (address.record) {
        run.recordFile = recordFile;
        page_recording();
    }
    run.tracedPage = address.trace;
    // the page is the player's to leave; a key never ends the game under it
    run.escapeEnds = false;
    game.runner = std::make_unique<GameRunner>(game.engine, *game.host, run);
    game.runner->Start(nullptr);
}
}  // namespace

// argv[1] is the address's query; argv[2], when there, says why the script (an input or a replay) could not
// be fetched.
int main(int argc, char** argv) {
    auto* game = theGame = new WebGame();  // lives as long as the page
    game->options = AddressOptions::Parse(argc > 1 ? argv[1] : "");
    std::string fetchProblem = argc > 2 ? argv[2] : "";
    if (!fetchProblem.empty() && game->options.replay.empty()) {
        game->options.problems.push_back("input=" + game->options.input + " is left out: " + fetchProblem);
        game->options.input.clear();
    }
    std::string refused;
    if (!fetchProblem.empty() && !game->options.replay.empty()) {
        refused = "replay=" + game->options.replay + " cannot be played: " + fetchProblem;
    } else {
        try {
            game->replay = ReadReplay(game->options);
        } catch (const InputScript::Error& e) {
            refused = e.what();
        }
    }
    HostOptions hostOptions;
    hostOptions.headless = game->options.headless && game->options.autoplay;
    hostOptions.keepTrace = game->options.trace;
    hostOptions.frameTimes = game->options.frameTimes;
    if (game->replay) {
        hostOptions.replaying = true;
        hostOptions.width = game->replay->width;
        hostOptions.height = game->replay->height;
        hostOptions.safeAreaInsets = game->replay->safeArea;
    }
    game->host = Host::Make(game->engine, hostOptions);
    for (const std::string& problem : game->options.problems)
        game->host->Notice(problem);
    // a replay that would not play its own match plays nothing at all
    if (!refused.empty()) {
        game->host->Fail(std::runtime_error(refused));
        return 0;
    }
    game->seed = game->replay ? game->replay->seed
                              : game->options.seed.value_or(static_cast<std::uint64_t>(
                                    std::chrono::system_clock::now().time_since_epoch().count()));
    game->engine.random.Seed(game->seed);
    try {
        Start(*game);
    } catch (const std::exception& e) {
        game->host->Fail(e);
    }
    return 0;
}

// Writes the player's recorded input so far, as a replay that ends now, to /replay.jsonl for the page to
// hand over; returns 0 (and the page is told why) when there is nothing recorded or it cannot be written.
extern "C" EMSCRIPTEN_KEEPALIVE int bombtag_save_replay() {
    if (!theGame || !theGame->runner || !theGame->options.record)
        return 0;
    try {
        theGame->runner->SaveReplay(savedReplayFile);
        return 1;
    } catch (const std::exception& e) {
        theGame->host->Notice(std::string("the replay could not be saved: ") + e.what());
        return 0;
    }
}
