#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the page's address asked of this run: the command line's options as query parameters,
// `?seed=S&level=N&autoplay=1&matches=N&input=URL&trace=1`, and `record=1` (keep the player's input for
// a replay to save) and `replay=URL` (play a saved replay). A parameter whose value does not fit is
// named in `problems` and left out, so the game starts as if it had not been given; parameters the game
// does not know are ignored (links carry all sorts of them).
struct AddressOptions {
    std::optional<std::uint64_t> seed;
    std::optional<int> level;
    bool autoplay = false;
    int matches = 1;
    std::string input;   // the script's address, as given
    std::string replay;  // a replay's address, as given; it leaves `input` out
    bool record = false;
    bool trace = false;
    // Measuring: record each frame's time, and with autoplay run the matches without drawing.
    bool frameTimes = false;
    bool headless = false;
    std::vector<std::string> problems;  // one sentence per parameter left out

    // Reads a query string, with or without its leading "?".
    static AddressOptions Parse(std::string_view query);
    // A query value with its %XX escapes and "+" decoded; nothing when an escape is broken.
    static std::optional<std::string> Decode(std::string_view value);
};
