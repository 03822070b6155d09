#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The first line of a replay: an input script that also says what the match it recorded started from, so
// that playing it again gives the same match. For example
//   {"replay":1,"build":"0edcd2faafeb","seed":7,"level":2,"coins":40,"screen":[540,960],"safe_area":[0,0,0,0],
//    "look":"classic"}
// `replay` is the format (1), `build` the id of the build that recorded it, `seed` the random generator's
// seed, `level` and `coins` what was stored when the run began, `screen` the game's screen (the portrait
// column a wide window or page keeps, in its own pixels) and `safe_area` that screen's insets, left, top,
// right and bottom, in the same pixels, and `look` the id of the look the player wore. `coins` and
// `safe_area` may be left out (0), and `look` too (the free one); other fields are ignored.
class ReplayHeader {
public:
    static constexpr int format = 1;

    std::string build;
    std::uint64_t seed = 0;
    int level = 1;
    int coins = 0;
    int width = 540;
    int height = 960;
    std::array<float, 4> safeArea{0.0f, 0.0f, 0.0f, 0.0f};
    std::string look;  // empty: none named

    // The first line of `file` when it is a replay's, or nothing for a plain script. Throws
    // InputScript::Error naming the file, the line and the field when the line is a replay's but is not
    // valid, with a level above `maxLevel` among the faults; messages call the file `shown` when it is
    // given (the address a page fetched it from).
    static std::optional<ReplayHeader> Read(const std::filesystem::path& file, int maxLevel,
                                            const std::string& shown = "");
    // Reads `text` as a first line, as Read does; `where` names it in messages ("file:1").
    static std::optional<ReplayHeader> Parse(const std::string& text, const std::string& where, int maxLevel);
    // The line, with its line feed.
    std::string Line() const;
};
