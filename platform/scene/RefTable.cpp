#include "platform/scene/RefTable.h"

RefTable::RefTable() : _slots(1) {}

std::uint32_t RefTable::Take(Referent& target, std::uint32_t& generation) {
    std::uint32_t slot;
    if (_free.empty()) {
        slot = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back({});
    } else {
        slot = _free.back();
        _free.pop_back();
    }
    Slot& s = _slots[slot];
    generation = ++s.generation;
    s.target = &target;
    return slot;
}

void RefTable::Release(std::uint32_t slot) {
    Slot& s = _slots[slot];
    s.target = nullptr;
    ++s.generation;
    _free.push_back(slot);
}
