/*
 * Finds equal positions through a hash table with linear probing. Its slots hold indices into
 * _positions, which keeps the order of first use. At least half the slots stay empty, so a probe
 * always meets a free one and ends.
 */
#include "mesh/PositionWelder.h"

#include <bit>
#include <cmath>

namespace Kelda {

namespace {

uint32_t Bits(float x) {
    // +0 and -0 are equal positions, so they must land in the same slot.
    return x == 0.0f ? 0u : std::bit_cast<uint32_t>(x);
}

}  // namespace

PositionWelder::PositionWelder(size_t expected) {
    size_t size = 16;
    // A power of two lets `& _mask` stand for a modulo; 100 expected gives 256 slots.
    while (size < expected * 2) {
        size *= 2;
    }
    _slots.assign(size, 0);
    _mask = size - 1;
    _positions.reserve(expected);
}

uint64_t PositionWelder::Hash(const glm::vec3& p) {
    uint64_t h = (static_cast<uint64_t>(Bits(p.x)) << 32 | Bits(p.y)) * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) + Bits(p.z) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 32);
}

int32_t PositionWelder::Weld(const glm::vec3& p) {
    // A NaN position takes no slot and gets a new index each time.
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) {
        _positions.push_back(p);
        return static_cast<int32_t>(_positions.size()) - 1;
    }
    size_t slot = Hash(p) & _mask;
    while (_slots[slot] != 0) {
        const glm::vec3& q = _positions[_slots[slot] - 1];
        if (q.x == p.x && q.y == p.y && q.z == p.z) {
            return _slots[slot] - 1;
        }
        slot = (slot + 1) & _mask;
    }
    _positions.push_back(p);
    auto index = static_cast<int32_t>(_positions.size()) - 1;
    _slots[slot] = index + 1;
    // With 16 slots, the ninth stored position makes the table grow.
    if (++_stored * 2 > _slots.size()) {
        Grow();
    }
    return index;
}

void PositionWelder::Grow() {
    std::vector<int32_t> old = std::move(_slots);
    _slots.assign(old.size() * 2, 0);
    _mask = _slots.size() - 1;
    for (int32_t entry : old) {
        if (entry != 0) {
            // The entries are already distinct, so only a free slot is sought.
            size_t slot = Hash(_positions[entry - 1]) & _mask;
            while (_slots[slot] != 0) {
                slot = (slot + 1) & _mask;
            }
            _slots[slot] = entry;
        }
    }
}

}  // namespace Kelda
