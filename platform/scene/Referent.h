#pragma once

#include <cstdint>
#include <vector>

// Anything a Ref can point at: scene objects and components. Each referent owns a slot in one
// process-wide table; the slot's generation moves on when the referent dies, so every Ref to it
// reads as empty from then on without anyone having to find and clear those Refs.
class Referent {
public:
    Referent();
    virtual ~Referent();
    Referent(const Referent&) = delete;
    Referent& operator=(const Referent&) = delete;

    std::uint32_t refSlot() const { return _slot; }
    std::uint32_t refGeneration() const { return _generation; }

    // The live referent in a slot, or null when the slot has moved on to a later generation.
    static Referent* Resolve(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= Table().size())
            return nullptr;
        const Slot& s = Table()[slot];
        return s.generation == generation ? s.target : nullptr;
    }

private:
    struct Slot {
        Referent* target = nullptr;
        std::uint32_t generation = 0;
    };
    // Inline: every Ref resolves through it, many times a frame.
    static std::vector<Slot>& Table() {
        static std::vector<Slot> table(1);  // slot 0 stays empty so a default Ref never resolves
        return table;
    }
    static std::vector<std::uint32_t>& FreeSlots();

    std::uint32_t _slot;
    std::uint32_t _generation;
};
