/*
 * Reads and writes the line that opens a replay. Read fetches at most one line from the file and
 * hands it to Parse, which first decides whether it belongs to a replay at all: if not, the result
 * is empty, and from then on a bad field throws InputScript::Error. Line produces the text that
 * Parse accepts, so a change to a field's form or limits has to be made in both.
 */
#include "platform/input/ReplayHeader.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/input/InputScript.h"

namespace {
// The screen sizes a window accepts.
constexpr int smallestSide = 64;
// Also the upper bound for each safe-area inset.
constexpr int largestSide = 16384;
// Longer than any first line the game writes, short enough that a stray binary file is not read whole.
constexpr std::size_t maxLineBytes = 4096;

// A whole number from `smallest` to `largest` under `key`; nothing when there is no such key.
template <typename Number>
std::optional<Number> Whole(const nlohmann::json& line, const char* key, Number smallest, Number largest,
                            const std::string& where) {
    auto it = line.find(key);
    if (it == line.end())
        return std::nullopt;
    // a number of 0 or more without a fraction reads as unsigned; anything else is not a count
    std::uint64_t value = it->is_number_unsigned() ? it->get<std::uint64_t>() : 0;
    // The type is tested again because a wrong type leaves `value` at 0, which a `smallest` of 0
    // would accept: coins of -5 are refused by this test, not by the range.
    if (!it->is_number_unsigned() || value < static_cast<std::uint64_t>(smallest) ||
        value > static_cast<std::uint64_t>(largest))
        throw InputScript::Error(where + ": \"" + key + "\" must be a whole number from " +
                                 std::to_string(smallest) + " to " + std::to_string(largest));
    // The range test comes first so the cast cannot change the number: 3000000000 coins exceed an
    // int's maximum and have already been refused.
    return static_cast<Number>(value);
}

template <typename Number>
Number Required(const nlohmann::json& line, const char* key, Number smallest, Number largest,
                const std::string& where) {
    // Whole throws for a bad value and returns nothing for an absent key; here absence becomes an
    // error too.
    std::optional<Number> value = Whole(line, key, smallest, largest, where);
    if (!value)
        throw InputScript::Error(where + ": a replay's first line needs \"" + key + "\"");
    return *value;
}

bool IsHexId(const nlohmann::json& value) {
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    // From 1 to 64 lower-case digits: "0edc" passes, "0EDC" does not. Such text needs no JSON
    // escaping, which Line relies on.
    return !text.empty() && text.size() <= 64 &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

std::optional<ReplayHeader> ReplayHeader::Read(const std::filesystem::path& file, int maxLevel,
                                               const std::string& shown) {
    const std::string name = shown.empty() ? file.string() : shown;
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return std::nullopt;  // the script's own reading names a folder
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw InputScript::Error(name + ": cannot be read");
    std::string text;
    // The size is tested before each read, so the loop stops at 4097 bytes at the latest; a line
    // of exactly 4096 still passes, as it does in InputScript.
    for (int c; text.size() <= maxLineBytes && (c = in.get()) != std::char_traits<char>::eof() && c != '\n';)
        text += static_cast<char>(c);
    if (text.size() > maxLineBytes)
        return std::nullopt;  // the script's own reading names a line that long
    return Parse(text, name + ":1", maxLevel);
}

std::optional<ReplayHeader> ReplayHeader::Parse(const std::string& text, const std::string& where,
                                                int maxLevel) {
    nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    // Text that does not parse, is not an object or lacks "replay" means a plain script, not an
    // error; an empty file ends up here as well.
    if (line.is_discarded() || !line.is_object() || !line.contains("replay"))
        return std::nullopt;
    auto fail = [&](const std::string& what) { throw InputScript::Error(where + ": " + what); };
    // The number must be stored as an integer, so 1.0 is refused although it equals the format.
    if (!line["replay"].is_number_integer() || line["replay"].get<std::int64_t>() != format)
        fail("\"replay\" must be " + std::to_string(format) + ", the only replay format this build reads");
    ReplayHeader header;
    if (!line.contains("build") || !IsHexId(line["build"]))
        fail("\"build\" must be the id of the build that recorded the replay, in hex digits");
    header.build = line["build"].get<std::string>();
    header.seed = Required<std::uint64_t>(line, "seed", 0, std::numeric_limits<std::uint64_t>::max(), where);
    header.level = Required<int>(line, "level", 1, maxLevel, where);
    // Absent coins become 0, but coins that are present and invalid still throw inside Whole.
    header.coins = Whole<int>(line, "coins", 0, std::numeric_limits<int>::max(), where).value_or(0);
    const auto screen = line.find("screen");
    // Reads through `screen` when called, so the condition below must first establish that it is
    // an array of two.
    auto side = [&](std::size_t i) {
        const auto& value = (*screen)[i];
        return value.is_number_integer() && value.get<std::int64_t>() >= smallestSide &&
               value.get<std::int64_t>() <= largestSide;
    };
    if (screen == line.end() || !screen->is_array() || screen->size() != 2 || !side(0) || !side(1))
        fail("\"screen\" must be [width, height], whole pixels from " + std::to_string(smallestSide) +
             " to " + std::to_string(largestSide));
    header.width = (*screen)[0].get<int>();
    header.height = (*screen)[1].get<int>();
    if (const auto insets = line.find("safe_area"); insets != line.end()) {
        bool valid = insets->is_array() && insets->size() == 4;
        for (std::size_t i = 0; valid && i < 4; ++i) {
            // The loop ends at the first bad inset. The upper bound also keeps the value well
            // within a float's range before the cast.
            valid = (*insets)[i].is_number() && std::isfinite((*insets)[i].get<double>()) &&
                    (*insets)[i].get<double>() >= 0.0 && (*insets)[i].get<double>() <= largestSide;
            if (valid)
                header.safeArea[i] = static_cast<float>((*insets)[i].get<double>());
        }
        // On a width of 540, left 300 with right 240 is refused because nothing remains between
        // them, while 300 with 239 leaves one pixel and passes.
        auto [left, top, right, bottom] = header.safeArea;
        // insets that meet leave the interface no room, as the command line's --safe-area says
        if (!valid || left + right >= static_cast<float>(header.width) ||
            top + bottom >= static_cast<float>(header.height))
            fail(
                "\"safe_area\" must be [left, top, right, bottom], pixels of 0 or more that leave room on "
                "the "
                "screen");
    }
    if (const auto look = line.find("look"); look != line.end()) {
        // An empty id is refused; a replay that names no look leaves the field out.
        bool valid = look->is_string() && !look->get_ref<const std::string&>().empty() &&
                     look->get_ref<const std::string&>().size() <= 64 &&
                     look->get_ref<const std::string&>().find_first_not_of(
                         "abcdefghijklmnopqrstuvwxyz0123456789_-") == std::string::npos;
        if (!valid)
            fail("\"look\" must be a look's id, lower-case letters, digits, \"_\" and \"-\"");
        header.look = look->get<std::string>();
    }
    return header;
}

std::string ReplayHeader::Line() const {
    // Insets keep every bit of their float, so a replay lays the interface out exactly as recorded.
    char insets[128];
    // Nine significant digits identify a float exactly: 0.1f is written as 0.100000001 and reads
    // back as the same float. Each number takes at most 15 characters, so the four fit the buffer.
    std::snprintf(insets, sizeof insets, "[%.9g,%.9g,%.9g,%.9g]", safeArea[0], safeArea[1], safeArea[2],
                  safeArea[3]);
    // `build` and `look` go in unescaped, so they must hold only the characters Parse allows. An
    // empty look is omitted because Parse would reject it.
    return "{\"replay\":" + std::to_string(format) + ",\"build\":\"" + build +
           "\",\"seed\":" + std::to_string(seed) + ",\"level\":" + std::to_string(level) +
           ",\"coins\":" + std::to_string(coins) + ",\"screen\":[" + std::to_string(width) + "," +
           std::to_string(height) + "],\"safe_area\":" + insets +
           (look.empty() ? "" : ",\"look\":\"" + look + "\"") + "}\n";
}
