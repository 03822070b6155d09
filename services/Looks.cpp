/*
 * Holds the fixed catalog of looks and answers lookups by index, by id and for bots.
 */
#include "services/Looks.h"

#include <array>

namespace {

constexpr std::array<Look, 10> looks{{
    {"classic", "Classic", 0},
    {"cap", "Cap", 25},
    {"bunny", "Bunny", 40},
    {"punk", "Punk", 60},
    {"wizard", "Wizard", 80},
    {"hero", "Hero", 100},
    {"viking", "Viking", 130},
    {"chef", "Chef", 160},
    {"cowboy", "Cowboy", 200},
    {"royal", "Royal", 250},
}};

}  // namespace

std::span<const Look> Looks() {
    return looks;
}

int LookIndex(std::string_view id) {
    for (std::size_t i = 0; i < looks.size(); ++i)
        if (looks[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int BotLook(int bot, int worn) {
    int others = static_cast<int>(looks.size()) - 1;
    // The second modulo keeps negative bots in range: -1 gives 8. With look 3 worn, bot 2 gets 2
    // and bot 3 skips to 4.
    int look = ((bot % others) + others) % others;
    return look >= worn ? look + 1 : look;
}
