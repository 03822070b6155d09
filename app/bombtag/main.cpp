// bombtag: the game. In a window the player steers with the mouse or a finger; headless, frames are
// simulated for tests, simulations and benchmarks, with the autopilot or an input script at the pointer.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>

#include "AssetValidation.h"
#include "Options.h"
#include "app/runner/BuildId.h"
#include "app/runner/GameRunner.h"
#include "app/runner/ReplayStart.h"
#include "platform/assets/AssetError.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/DataFolderError.h"
#include "platform/window/WindowError.h"
#include "platform/window/WindowOptions.h"
#include "progression/PlayerPreferences.h"

namespace {
// Looks for the assets beside the running executable, wherever it was started from:
// /opt/game/bombtag gives /opt/game/assets. If the link cannot be read, the path falls back to
// "assets" in the current directory.
std::filesystem::path DefaultAssetsRoot() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : self.parent_path() / "assets";
}

// A seed in decimal, or empty when the text is not a whole number that fits in 64 bits.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so longer text is refused
    // outright. Allowing digits only also keeps out a sign or leading space, which strtoull would
    // accept; it would turn "-1" into a huge number.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // make a good seed look too large. 18446744073709551616 passes the length check and is caught
    // here.
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

// Reads the first line of a replay given as --input: its seed, screen and safe area, the options the
// command line may give too, unless they say otherwise. Returns an exit code when the run should stop.
std::optional<int> TakeReplay(Options& options, bool windowGiven,
                              const std::function<int(const std::string&)>& refuse) {
    if (options.inputFile.empty())
        return std::nullopt;
    try {
        options.replay = ReplayStart::Read(options.inputFile);
    } catch (const InputScript::Error& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
        // An unreadable script is a failed run (1), while a contradiction goes through `refuse`
        // and returns that function's code.
        return 1;
    }
    // Input without a replay header is left as a plain script, and the command line's own seed and
    // screen stand.
    if (!options.replay)
        return std::nullopt;
    const ReplayHeader& header = *options.replay;
    auto contradiction = [&](const std::string& option, const std::string& recorded) {
        return refuse(ReplayStart::Contradiction(option, options.inputFile, recorded));
    };
    // A repeated option is accepted when it agrees with the recording; only a different value is
    // refused.
    if (options.seed && *options.seed != header.seed)
        return contradiction("--seed " + std::to_string(*options.seed),
                             "seed " + std::to_string(header.seed));
    // Unlike the seed and the screen size, the level is only compared here and not copied into the
    // options. The header stays in options.replay, from which Run passes it to ReplayStart::Apply.
    if (options.level && *options.level != header.level)
        return contradiction("--level " + std::to_string(*options.level),
                             "level " + std::to_string(header.level) + " stored");
    std::string screen = std::to_string(header.width) + "x" + std::to_string(header.height);
    // The width and height hold 540 and 960 even when no size was asked for, so `windowGiven` is
    // needed to tell a real contradiction from the defaults.
    if (windowGiven && (options.windowWidth != header.width || options.windowHeight != header.height))
        return contradiction(
            "--window " + std::to_string(options.windowWidth) + "x" + std::to_string(options.windowHeight),
            "a " + screen + " screen");
    // The parsed insets are compared, not the text. Parse has already put this text through
    // ParseSafeArea and turned a failure into an exit, so no error is expected here.
    if (!options.safeArea.empty() && WindowOptions::ParseSafeArea(options.safeArea) != header.safeArea)
        return contradiction("--safe-area " + options.safeArea, "other safe-area insets");
    options.seed = header.seed;
    options.windowWidth = header.width;
    options.windowHeight = header.height;
    return std::nullopt;
}

// Parses the command line; returns an exit code when the run should stop here.
std::optional<int> Parse(int argc, char** argv, Options& options) {
    CLI::App app{"bombtag: pass the bomb before it blows, and be the last one standing."};
    options.assetsRoot = DefaultAssetsRoot().string();
    // These locals take what cannot go straight into the options: the seed needs a check of its
    // own, and level and until must stay unset in the options unless they were given.
    std::string seed;
    int level = 1;
    double until = 0.0;
    app.add_flag("--headless", options.headless, "Run without a window or audio device");
    app.add_flag("--autoplay", options.autoplay, "Let the autopilot play in the player's place");
    app.add_option("--frames", options.frames, "Stop after this many frames (headless frames last 1/60 s)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--matches", options.matches, "With --autoplay: stop after this many matches")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the random generator (default: from the clock)");
    app.add_option("--level", level,
                   "Store this level (1 to " + std::to_string(PlayerPreferences::maxLevel) +
                       ") before the first match")
        ->check(CLI::Range(1, PlayerPreferences::maxLevel));
    app.add_option("--assets", options.assetsRoot, "The assets root, holding Resources/ and Scenes/")
        ->check(CLI::ExistingDirectory);
    // An empty folder name would quietly mean the default folder, which is not what the caller asked for.
    const CLI::Validator named(
        [](const std::string& value) {
            // A CLI11 validator reports success with an empty string and failure with a message,
            // so the two results look reversed.
            return value.empty() ? std::string("must not be empty") : std::string();
        },
        "FOLDER");
    app.add_option("--data-dir", options.dataDir, "Where preferences and analytics are kept")->check(named);
    app.add_option("--trace", options.traceFile, "Write every event of the run as JSON lines to this file");
    app.add_option("--input", options.inputFile,
                   "Replay a pointer and key script (JSON lines) as the player");
    app.add_option("--until", until, "End the run at this game time, in seconds")->check(CLI::PositiveNumber);
    app.add_option("--record", options.recordFile, "In a window: write the player's own input as a script");
    std::string windowSize;
    app.add_option("--window", windowSize, "Window (or headless screen) size WxH, default 540x960");
    app.add_option("--safe-area", options.safeArea, "Simulate a phone's safe-area insets L,T,R,B in pixels");
    app.add_option("--screenshot", options.screenshotFile,
                   "Write the frame at --at seconds as a PNG, then quit");
    app.add_option("--at", options.screenshotAt, "Game time of the screenshot, in seconds")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--validate-assets", options.validateAssets,
                 "Check every template the game relies on, then quit");
    app.set_version_flag("--version", std::string("bombtag build ") + BuildId(),
                         "Print the build's id (the one its replays carry) and quit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests arrive as exceptions derived from ParseError, so they must be
        // caught before it or they would end with code 2 as wrong usage.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // exit() prints the error, but its return value is dropped: wrong arguments end with 2
        // here, whatever code CLI11 gives the particular error.
        app.exit(e);
        std::cerr << app.help();
        return 2;
    }
    // The size must be settled before the safe area is checked, because the insets are measured
    // against it.
    if (!windowSize.empty()) {
        try {
            glm::ivec2 size = WindowOptions::ParseSize(windowSize);
            options.windowWidth = size.x;
            options.windowHeight = size.y;
        } catch (const std::invalid_argument& e) {
            std::cerr << "bombtag: " << e.what() << "\n" << app.help();
            return 2;
        }
    }
    if (!options.safeArea.empty()) {
        try {
            // With the default width of 540, insets of 300 left and 240 right add up to the full
            // width and are refused; 299 and 240 pass. The error thrown below lands in the same
            // catch as one from the parser, so both print the help and return 2.
            auto [left, top, right, bottom] = WindowOptions::ParseSafeArea(options.safeArea);
            // Insets that meet leave the interface no room at all, and its fitting would divide by it.
            if (left + right >= static_cast<float>(options.windowWidth) ||
                top + bottom >= static_cast<float>(options.windowHeight))
                throw std::invalid_argument("--safe-area " + options.safeArea +
                                            ": the insets leave no room on a " +
                                            std::to_string(options.windowWidth) + "x" +
                                            std::to_string(options.windowHeight) + " screen");
        } catch (const std::invalid_argument& e) {
            std::cerr << "bombtag: " << e.what() << "\n" << app.help();
            return 2;
        }
    }
    // Shared by the checks below and by TakeReplay. It refers to the local `app`, so it must not
    // be kept beyond this call.
    auto refuse = [&](const std::string& what) {
        std::cerr << "bombtag: " << what << "\n" << app.help();
        return 2;
    };
    if (app.count("--seed")) {
        options.seed = ParseSeed(seed);
        if (!options.seed)
            return refuse("--seed " + seed + ": expected a whole number from 0 to " +
                          std::to_string(std::numeric_limits<std::uint64_t>::max()));
    }
    // Without the count, the placeholder value 1 would look like a request to store level 1.
    if (app.count("--level"))
        options.level = level;
    // NaN passes every comparison-based check, so finiteness is checked on its own.
    if (app.count("--until") && !std::isfinite(until))
        return refuse("--until: expected a finite number of seconds");
    // The default of 1.0 is finite, so this needs no test for whether the option was given.
    if (!std::isfinite(options.screenshotAt))
        return refuse("--at: expected a finite number of seconds");
    // Zero means that the option was not given, since the option's own check refuses 0 and below.
    // A NaN would fail this comparison and be dropped silently, which is why it is refused above.
    if (until > 0.0)
        options.until = until;
    // Comes last because it compares the finished options with the recording and then overwrites
    // some of them. An empty result lets the run go ahead.
    return TakeReplay(options, app.count("--window") > 0, refuse);
}

// Builds the engine, the host and the runner in that order. Each later one is given the earlier
// ones, and as locals they are destroyed in reverse, so the runner goes first and the engine last.
int Run(const Options& options, std::uint64_t seed) {
    Engine engine(options.assetsRoot);
    engine.random.Seed(seed);
    HostOptions hostOptions;
    hostOptions.headless = options.headless;
    hostOptions.width = options.windowWidth;
    hostOptions.height = options.windowHeight;
    // A recording's insets take precedence. If --safe-area was given as well, TakeReplay has
    // already made sure that the two agree.
    if (options.replay)
        hostOptions.safeAreaInsets = options.replay->safeArea;
    else if (!options.safeArea.empty())
        hostOptions.safeAreaInsets = WindowOptions::ParseSafeArea(options.safeArea);
    hostOptions.keepWindowPicture = !options.screenshotFile.empty();
    hostOptions.replaying = options.replay.has_value();
    hostOptions.dataDir = options.dataDir;
    hostOptions.traceFile = options.traceFile;
    std::unique_ptr<Host> host = Host::Make(engine, hostOptions);

    RunOptions run;
    run.autoplay = options.autoplay;
    run.matches = options.matches;
    run.frames = options.frames;
    run.until = options.until;
    run.level = options.level;
    run.inputFile = options.inputFile;
    run.recordFile = options.recordFile;
    run.screenshotFile = options.screenshotFile;
    run.screenshotAt = options.screenshotAt;
    run.seed = seed;
    // Called once the command line's values are in `run`, so that none of the assignments above
    // can overwrite what it sets. The last argument tells it whether a data folder was named.
    if (options.replay)
        ReplayStart::Apply(*options.replay, run, !options.dataDir.empty());
    GameRunner runner(engine, *host, run);
    // Stays 1 unless the runner reports an ending, so a run that never calls back counts as
    // failed. The callback writes to this local and must not be called after Run returns.
    int code = 1;
    try {
        runner.Start([&code](int ended) { code = ended; });
    } catch (const WindowError& e) {
        // Handled here and not in main because the host still exists at this point; once the
        // exception left Run, it would be gone.
        host->Fail(e);
        return 1;
    }
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto exitCode = Parse(argc, argv, options))
        return *exitCode;
    // Both options are valid alone, so the pair is checked after parsing. This also applies with
    // --validate-assets, as it comes before that branch.
    if (options.headless && !options.screenshotFile.empty()) {
        std::cerr << "bombtag: --screenshot renders in a window; leave out --headless (use xvfb-run without "
                     "a display)\n";
        return 2;
    }
    // Only a missing seed falls back to the clock; a given seed of 0 is kept, because the optional
    // tells it from no seed.
    std::uint64_t seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    try {
        // Validation uses only the assets root; the seed and the other run options play no part in
        // it.
        if (options.validateAssets)
            return ValidateAssets(options.assetsRoot, std::cout);
        return Run(options, seed);
    } catch (const DataFolderError& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
    } catch (const AssetError& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
    } catch (const InputScript::Error& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
    }
    // Reached after any of the handlers above: a run that fails ends with 1, whereas refused
    // arguments end with 2.
    return 1;
}
