/*
 * Hands out table slots and recycles them. Birth and death each advance a slot's generation, so
 * live ones are odd: the first owner has 1, its death makes it 2, and the next owner has 3.
 */
#include "platform/scene/Referent.h"

std::vector<std::uint32_t>& Referent::FreeSlots() {
    static std::vector<std::uint32_t> freeSlots;
    return freeSlots;
}

Referent::Referent() {
    auto& table = Table();
    auto& freeSlots = FreeSlots();
    if (freeSlots.empty()) {
        _slot = static_cast<std::uint32_t>(table.size());
        table.push_back({});
    } else {
        _slot = freeSlots.back();
        freeSlots.pop_back();
    }
    // Taken only after the table has grown, because push_back may move the slots.
    Slot& s = table[_slot];
    _generation = ++s.generation;
    s.target = this;
}

Referent::~Referent() {
    Slot& s = Table()[_slot];
    s.target = nullptr;
    ++s.generation;
    FreeSlots().push_back(_slot);
}
