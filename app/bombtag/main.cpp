// bombtag: the game. In a window the player steers with the mouse or a finger; headless, frames are
// simulated for tests, simulations and benchmarks, with the autopilot or an input script at the pointer.
#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "MatchReport.h"
#include "Options.h"
#include "core/Autopilot.h"
#include "core/Boot.h"
#include "core/MatchTrace.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/assets/AssetError.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderError.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/util/Random.h"
#include "progression/PlayerPreferences.h"

namespace {
constexpr float headlessFrame = 1.0f / 60.0f;
// A match the autopilot cannot finish in this much game time is a fault worth stopping for.
constexpr double matchTimeLimit = 600.0;

std::filesystem::path DefaultAssetsRoot() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : self.parent_path() / "assets";
}

// Parses the command line; returns an exit code when the run should stop here.
std::optional<int> Parse(int argc, char** argv, Options& options) {
    CLI::App app{"bombtag: pass the bomb before it blows, and be the last one standing."};
    options.assetsRoot = DefaultAssetsRoot().string();
    std::uint64_t seed = 0;
    int level = 1;
    double until = 0.0;
    app.add_flag("--headless", options.headless, "Run without a window or audio device");
    app.add_flag("--autoplay", options.autoplay, "Let the autopilot play in the player's place");
    app.add_option("--frames", options.frames, "Stop after this many frames (headless frames last 1/60 s)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--matches", options.matches, "With --autoplay: stop after this many matches")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the random generator (default: from the clock)");
    app.add_option("--level", level, "Store this level before the first match")->check(CLI::PositiveNumber);
    app.add_option("--assets", options.assetsRoot, "The assets root, holding Resources/ and Scenes/")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", options.dataDir, "Where preferences and analytics are kept");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        std::cerr << app.help();
        return 2;
    }
    if (app.count("--seed")) options.seed = seed;
    if (app.count("--level")) options.level = level;
    if (until > 0.0) options.until = until;
    return std::nullopt;
}

// The stores of what the run keeps, in the data folder.
void OpenStores(Engine& engine, const Options& options, DataFolder& data) {
    auto store = std::make_unique<SqlitePrefsStore>(data);
    if (options.level) store->SetInt("level", *options.level);
    PlayerPreferences::UseStore(std::move(store));
    engine.analytics = std::make_unique<JsonLinesAnalytics>(data);
}

int RunHeadless(Engine& engine, const Options& options) {
    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<MatchReport> report;
    if (options.autoplay) {
        autopilot = std::make_unique<Autopilot>(engine);
        engine.input.SetSource(autopilot.get());
        report = std::make_unique<MatchReport>(engine, std::cout);
    }
    auto started = std::chrono::steady_clock::now();
    double matchStart = 0.0;
    int seen = 0;
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        engine.Step(headlessFrame);
        if (!report) {
            if (options.frames < 0) break;
            continue;
        }
        if (report->finished() != seen) {
            seen = report->finished();
            matchStart = engine.clock.time;
        }
        if (seen >= options.matches) break;
        if (engine.clock.time - matchStart > matchTimeLimit) {
            std::cerr << "bombtag: match " << seen + 1 << " did not end within " << matchTimeLimit << " s\n";
            return 1;
        }
    }
    // The last match is counted when it ends; let its result screen settle before leaving.
    if (report) {
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        report->PrintSummary(wall);
    }
    engine.input.SetSource(nullptr);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto exitCode = Parse(argc, argv, options)) return *exitCode;
    if (!options.headless) {
        std::cerr << "bombtag: no window backend in this build; run with --headless\n";
        return 1;
    }
    std::uint64_t seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    Random::Shared().Seed(seed);
    try {
        DataFolder data(options.dataDir.empty() ? DataFolder::DefaultLocation() : std::filesystem::path(options.dataDir));
        Engine engine(options.assetsRoot);
        OpenStores(engine, options, data);
        LoadMainScene(engine);
        return RunHeadless(engine, options);
    } catch (const DataFolderError& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
    } catch (const AssetError& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
    }
    return 1;
}
