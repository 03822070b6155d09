/*
 * Turns the page's query string into typed options, collecting a sentence for what it cannot use
 * instead of failing. Parse cuts the query into pairs, Decode undoes the escapes of a value, and
 * Apply checks it and stores it by name. When either of them refuses, Expected supplies the words
 * for the problem. A conflict between input and replay is settled last, once the whole query is
 * read, so their order in the address does not matter.
 */
#include "app/web/AddressOptions.h"

#include <charconv>
#include <limits>

#include "platform/util/HexDigit.h"
#include "progression/PlayerPreferences.h"

namespace {
// The whole text must be the number: "12x" stops early, "-1" does not parse as unsigned, and a
// value too large for Number comes back as an error, not wrapped.
template <typename Number>
std::optional<Number> WholeNumber(const std::string& text, Number smallest,
                                  Number largest = std::numeric_limits<Number>::max()) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < smallest || value > largest)
        return std::nullopt;
    return value;
}

std::optional<bool> Switch(const std::string& text) {
    // An empty value means on, so a bare "autoplay" works like "autoplay=1".
    if (text == "1" || text == "true" || text.empty())
        return true;
    if (text == "0" || text == "false")
        return false;
    return std::nullopt;
}

// Applies one parameter; false when its value does not fit.
bool Apply(AddressOptions& options, std::string_view name, const std::string& value) {
    if (name == "seed") {
        auto seed = WholeNumber<std::uint64_t>(value, 0);
        return seed ? (options.seed = seed, true) : false;
    }
    if (name == "level") {
        auto level = WholeNumber<int>(value, 1, PlayerPreferences::maxLevel);
        return level ? (options.level = level, true) : false;
    }
    if (name == "matches") {
        auto matches = WholeNumber<int>(value, 1);
        return matches ? (options.matches = *matches, true) : false;
    }
    if (name == "input" || name == "replay") {
        (name == "input" ? options.input : options.replay) = value;
        return !value.empty();
    }
    // The remaining names are switches, so one pointer picks the field and a single assignment
    // serves them all.
    bool* flag = name == "autoplay"     ? &options.autoplay
                 : name == "trace"      ? &options.trace
                 : name == "record"     ? &options.record
                 : name == "frametimes" ? &options.frameTimes
                 : name == "headless"   ? &options.headless
                                        : nullptr;
    // An unknown name counts as applied, which keeps it out of the problems.
    if (!flag)
        return true;
    auto on = Switch(value);
    return on ? (*flag = *on, true) : false;
}

// Has to be kept in step with the names and ranges in Apply; a name not listed here is described
// as a switch.
std::string Expected(std::string_view name) {
    if (name == "seed")
        return "a whole number of 0 or more";
    if (name == "level")
        return "a whole number from 1 to " + std::to_string(PlayerPreferences::maxLevel);
    if (name == "matches")
        return "a whole number of 1 or more";
    if (name == "input")
        return "the address of an input script";
    if (name == "replay")
        return "the address of a replay";
    return "1 or 0";
}
}  // namespace

std::optional<std::string> AddressOptions::Decode(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '+') {
            out += ' ';
        } else if (value[i] != '%') {
            out += value[i];
        } else {
            // Both digits must lie inside the value, so "%4" at the end is refused. "%41" gives 4
            // * 16 + 1 = 65, the letter A, and the loop then skips the two digits.
            int high = i + 2 < value.size() ? HexDigit(value[i + 1]) : -1;
            int low = high >= 0 ? HexDigit(value[i + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}

AddressOptions AddressOptions::Parse(std::string_view query) {
    AddressOptions options;
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    while (!query.empty()) {
        std::size_t end = query.find('&');
        // Pairs are split before decoding, so an escaped "%26" stays part of its value and does
        // not start a new parameter.
        std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (pair.empty())
            continue;
        std::size_t equals = pair.find('=');
        std::string_view name = pair.substr(0, equals);
        auto value = Decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (value && Apply(options, name, *value))
            continue;
        // A value that could not be decoded is shown as it was written.
        std::string shown = value ? *value : std::string(pair.substr(equals + 1));
        options.problems.push_back(std::string(name) + "=" + shown + " is left out: " + std::string(name) +
                                   " must be " + Expected(name));
    }
    // one script plays the player; the replay is the one asked for by name
    if (!options.replay.empty() && !options.input.empty()) {
        // The sentence quotes the input, so it is built before the input is cleared.
        options.problems.push_back("input=" + options.input + " is left out: replay=" + options.replay +
                                   " is the script played");
        options.input.clear();
    }
    return options;
}
