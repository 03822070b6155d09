#pragma once

// The keys the game listens to: two developer keys and the two the window itself answers to.
enum class Key { H, G, Escape, F11 };

// How many keys there are, for tables indexed by Key.
inline constexpr int keyCount = 4;
