#pragma once

#include <span>
#include <string_view>

// The looks the player's character can wear, in the wardrobe's order. The first is free and worn from
// the start; the rest are bought with coins. The wardrobe sells them by index, the stored progress keeps
// their ids, and the dresser draws them.
struct Look {
    std::string_view id;    // stored and traced, never changes once shipped
    std::string_view name;  // what the wardrobe shows
    int price = 0;          // in coins
};

// Every look, the free one first.
std::span<const Look> Looks();
// The index of the look with `id`, or -1 when there is none.
int LookIndex(std::string_view id);
// The look bot number `bot` (0 for the first a level lists) wears beside a player wearing `worn`: the
// catalog in its order with the worn look left out, so no bot ever wears the player's look, and the bots
// of a level (fewer than the looks) each wear another.
int BotLook(int bot, int worn);
