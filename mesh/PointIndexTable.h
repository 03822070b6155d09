#pragma once

#include <cstdint>
#include <unordered_map>

namespace Kelda {

// A dictionary from the 32-bit keys of subdivision points to vertex indices; storing under a key that
// is present replaces its entry.
class PointIndexTable {
public:
    // An empty table.
    PointIndexTable() = default;

    // Stores `index` under `key`, replacing what was stored there.
    void Set(uint32_t key, int32_t index) { _indices[key] = index; }
    // The index stored under `key`; throws std::out_of_range when there is none.
    int32_t At(uint32_t key) const;
    // Whether an index is stored under `key`.
    bool Contains(uint32_t key) const { return _indices.count(key) != 0; }

private:
    std::unordered_map<uint32_t, int32_t> _indices;
};

}  // namespace Kelda
