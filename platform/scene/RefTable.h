#pragma once

#include <cstdint>
#include <vector>

class Referent;

// The slots that one engine's Refs resolve through: each live referent holds one, and the slot's
// generation moves on when it dies, so every Ref to it reads as empty from then on without anyone having
// to find and clear those Refs. One table per engine, so games on different threads never share one.
class RefTable {
public:
    RefTable();
    RefTable(const RefTable&) = delete;
    RefTable& operator=(const RefTable&) = delete;

    // The live referent in a slot, or null when the slot has moved on to a later generation. Inline: every
    // Ref resolves through it, many times a frame; a slot handed out by this table is always in range.
    Referent* Resolve(std::uint32_t slot, std::uint32_t generation) const {
        const Slot& s = _slots[slot];
        return s.generation == generation ? s.target : nullptr;
    }

    // Gives `target` a slot and returns it; `generation` receives the slot's new generation. Inline, as
    // Release: every object and component of a copied template takes one and gives it back.
    std::uint32_t Take(Referent& target, std::uint32_t& generation) {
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
    // Empties a slot taken by Take: Refs to its referent read as empty from now on.
    void Release(std::uint32_t slot) {
        Slot& s = _slots[slot];
        s.target = nullptr;
        ++s.generation;
        _free.push_back(slot);
    }
    // How many referents hold a slot now.
    std::size_t live() const { return _slots.size() - 1 - _free.size(); }

private:
    struct Slot {
        Referent* target = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> _slots;          // slot 0 stays empty, so a Ref made from nothing never resolves
    std::vector<std::uint32_t> _free;  // released slots, reused last in first out
};
