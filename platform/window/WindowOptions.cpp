/*
 * Turns the text forms of a window size and of safe-area insets into numbers, and throws
 * std::invalid_argument quoting the text when any part does not fit. Both parsers cut the text at
 * its separators and pass the pieces to readers that must use up every character.
 */
#include "platform/window/WindowOptions.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {
bool ReadInt(std::string_view text, int& value) {
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && rest == text.data() + text.size();
}

// from_chars accepts "inf" and "nan", so the value is checked to be finite as well.
bool ReadFloat(std::string_view text, float& value) {
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && rest == text.data() + text.size() && std::isfinite(value);
}
}  // namespace

glm::ivec2 WindowOptions::ParseSize(std::string_view text) {
    std::size_t x = text.find_first_of("xX");
    glm::ivec2 size(0);
    // The missing-separator test comes first because the substr calls rely on x. "540x960" splits
    // at 3 into "540" and "960"; "540x" fails on its empty second half.
    if (x == std::string_view::npos || !ReadInt(text.substr(0, x), size.x) ||
        !ReadInt(text.substr(x + 1), size.y) || size.x < 64 || size.y < 64 || size.x > 16384 ||
        size.y > 16384)
        throw std::invalid_argument(
            "window size \"" + std::string(text) +
            "\": expected WIDTHxHEIGHT in pixels, each from 64 to 16384, as in 540x960");
    return size;
}

std::array<float, 4> WindowOptions::ParseSafeArea(std::string_view text) {
    std::array<float, 4> insets{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The last field runs to the end of the text, so a fifth number fails: "34,5" is not read
        // whole.
        std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        bool ok = comma != std::string_view::npos &&
                  ReadFloat(text.substr(start, comma - start), insets[i]) && insets[i] >= 0.0f;
        if (!ok || (i == 3 && comma != text.size()))
            throw std::invalid_argument(
                "safe area \"" + std::string(text) +
                "\": expected LEFT,TOP,RIGHT,BOTTOM insets in pixels, as in 0,44,0,34");
        start = comma + 1;
    }
    return insets;
}
