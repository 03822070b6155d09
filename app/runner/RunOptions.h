#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a run asks of the game, whichever host it runs on: which input plays the player, how many
// matches the autopilot plays, when the run ends, what is stored before the first match, and where the
// player's input is recorded.
struct RunOptions {
    bool autoplay = false;
    int matches = 1;              // with autoplay: the run ends once this many matches are booked
    int frames = -1;              // -1: no limit
    std::optional<double> until;  // game time at which the run ends
    std::optional<int> level;
    std::optional<int> coins;  // stored as the coin total before the first match
    std::string look;          // the look the player must wear (a replay's); empty: any
    std::uint64_t seed = 0;    // the seed the game's random generator was given, for a recording
    // Preferences and analytics kept in memory only: a replay must not book its matches in the
    // player's own progress.
    bool storesInMemory = false;
    std::string inputFile;  // an input script played as the player
    // How the player knows the script (the page's address for it); empty: by its file.
    std::string inputName;
    // A script that does not load is left out with a notice instead of ending the run.
    bool inputOptional = false;
    std::string recordFile;  // in a window: the player's own input is written here as a replay
    std::string screenshotFile;
    double screenshotAt = 1.0;
    bool escapeEnds = true;   // Escape (from the keyboard or a script) ends the run
    bool tracedPage = false;  // a page that hands its trace to a test: nobody there to show how to play
};
