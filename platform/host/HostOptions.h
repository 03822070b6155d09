#pragma once

#include <array>
#include <string>

// What a run asks of the machine it runs on: whether it has a window (or, in the browser, whether it draws
// at all), the screen's size and the phone's safe-area insets it simulates, where what it keeps lives, where
// its trace goes, and whether each frame's time is measured. A host reads what applies to it: the browser
// takes its size from the page (but for a replay's) and keeps its stores in the page's storage.
struct HostOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::array<float, 4> safeAreaInsets{0.0f, 0.0f, 0.0f, 0.0f};  // left, top, right, bottom, pixels
    bool keepWindowPicture = false;  // a screenshot of the whole window is wanted
    std::string dataDir;             // empty: the host's usual place
    std::string traceFile;           // empty: no trace kept (the browser hands its trace to the page)
    bool keepTrace = false;          // the browser's page keeps the trace's lines
    bool frameTimes = false;         // the browser's page is told each frame's time
    // A replay plays the match it recorded: the player's own pointer and keys only watch (Escape and
    // closing the window still quit the desktop's), and the browser's page plays at width x height with
    // safeAreaInsets, whatever its own size and insets.
    bool replaying = false;
};
