#pragma once

#include <optional>
#include <string_view>

// The keys the game listens to: two developer keys, the two the window itself answers to, the keys that
// steer (arrows and W A S D), the two that press a screen's button, a gamepad's d-pad and A button, the
// keyboard's and the gamepad's way into the menu's settings (O and the pad's start button), and into and
// out of its wardrobe (L, the pad's Y and B buttons).
enum class Key {
    H,
    G,
    Escape,
    F11,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Enter,
    Space,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadA,
    O,
    PadStart,
    L,
    PadY,
    PadB
};

// How many keys there are, for tables indexed by Key.
inline constexpr int keyCount = 24;

// The key's name in input scripts and recordings: "H", "Escape", "Up", "W", "Enter", "PadA", ...
const char* KeyName(Key key);
// The key of that name, if there is one.
std::optional<Key> KeyNamed(std::string_view name);
