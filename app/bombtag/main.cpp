// bombtag: the game. Headless runs step simulated frames for tests, simulations and benchmarks.
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "core/Boot.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/assets/AssetError.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderError.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/util/Random.h"
#include "progression/PlayerPreferences.h"

namespace {
std::filesystem::path DefaultAssetsRoot() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : self.parent_path() / "assets";
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"bombtag: pass the bomb before it blows, and be the last one standing."};
    bool headless = false;
    int frames = 0;
    std::uint64_t seed = 0;
    std::string assetsRoot = DefaultAssetsRoot().string();
    std::string dataDir;
    app.add_flag("--headless", headless, "Run without a window or audio device");
    app.add_option("--frames", frames, "Stop after this many frames (headless: frames of 1/60 s)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "Seed of the random generator (default: from the clock)");
    app.add_option("--assets", assetsRoot, "The assets root, holding Resources/ and Scenes/")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", dataDir,
                   "Where preferences and analytics are kept (default: $XDG_DATA_HOME/bombtag)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        std::cerr << app.help();
        return 2;
    }
    if (!headless) {
        std::cerr << "bombtag: no window backend in this build; run with --headless\n";
        return 1;
    }
    if (app.count("--seed") == 0)
        seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::Shared().Seed(seed);

    try {
        DataFolder data(dataDir.empty() ? DataFolder::DefaultLocation() : std::filesystem::path(dataDir));
        PlayerPreferences::UseStore(std::make_unique<SqlitePrefsStore>(data));
        Engine engine(assetsRoot);
        engine.analytics = std::make_unique<JsonLinesAnalytics>(data);
        LoadMainScene(engine);
        for (int i = 0; i < frames; ++i)
            engine.Step(1.0f / 60.0f);
    } catch (const DataFolderError& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
        return 1;
    } catch (const AssetError& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "bombtag: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
