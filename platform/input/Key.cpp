/*
 * Maps keys to script names and back through one table indexed by Key's value, so its entries must
 * keep the enum's order.
 */
#include "platform/input/Key.h"

#include <array>

namespace {
constexpr std::array<const char*, keyCount> names = {
    "H",       "G",        "Escape", "F11", "Up",       "Down",  "Left",  "Right",
    "W",       "A",        "S",      "D",   "Enter",    "Space", "PadUp", "PadDown",
    "PadLeft", "PadRight", "PadA",   "O",   "PadStart", "L",     "PadY",  "PadB"};
}  // namespace

const char* KeyName(Key key) {
    return names[static_cast<std::size_t>(key)];
}

std::optional<Key> KeyNamed(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The match is exact, case included: "h" finds nothing.
        if (name == names[i])
            return static_cast<Key>(i);
    }
    return std::nullopt;
}
