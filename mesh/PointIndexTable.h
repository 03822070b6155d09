#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Kelda {

class MeshX;

// A dictionary from the 32-bit keys of subdivision points to vertex indices; storing under a key that
// is present replaces its entry. Given the mesh being subdivided, the keys that name its faces and
// edges are decoded to a face or corner number and stored in a plain array, so that the millions of
// lookups of a step touch memory in mesh order; any other key lives in a hash map.
class PointIndexTable {
public:
    // How keys are laid out: by the face point and edge point key bit fields, or as face numbers
    // followed by corner numbers (see PointKeyOfSlot).
    enum class Keys { fields, slots };

    // An empty table keeping every key in its hash map.
    PointIndexTable() = default;
    // An empty table laid out for the faces and corners of `mesh`, whose InitHelpers has run.
    PointIndexTable(const MeshX& mesh, Keys keys);

    // Stores `index` under `key`, replacing what was stored there.
    void Set(uint32_t key, int32_t index);
    // The index stored under `key`; throws std::out_of_range when there is none.
    int32_t At(uint32_t key) const;
    // Whether an index is stored under `key`.
    bool Contains(uint32_t key) const;

private:
    int32_t Slot(uint32_t key) const;

    const MeshX* _mesh = nullptr;
    Keys _keys = Keys::fields;
    std::vector<int32_t> _faceBase;  // per submesh, the number of faces of all submeshes before it
    int32_t _faceCount = 0;
    std::vector<int32_t> _slots;  // face slots, then corner slots; -1 where nothing is stored
    std::unordered_map<uint32_t, int32_t> _others;
};

}  // namespace Kelda
