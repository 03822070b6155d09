#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/input/ReplayHeader.h"

// What the command line asked of this run.
struct Options {
    bool headless = false;
    bool autoplay = false;
    int frames = -1;  // -1: no limit
    int matches = 1;
    std::optional<std::uint64_t> seed;
    std::optional<int> level;
    std::string assetsRoot;
    std::string dataDir;
    std::string traceFile;
    std::string inputFile;
    std::string recordFile;
    std::optional<double> until;
    std::string screenshotFile;
    double screenshotAt = 1.0;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string safeArea;  // "L,T,R,B" insets in pixels
    bool validateAssets = false;
    std::optional<ReplayHeader> replay;  // the first line of an --input that is a replay
};
