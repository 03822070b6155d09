#include "mesh/PointIndexTable.h"

#include <stdexcept>
#include <string>

#include "mesh/MeshX.h"

namespace Kelda {

PointIndexTable::PointIndexTable(const MeshX& mesh, Keys keys) : _mesh(&mesh), _keys(keys) {
    _faceBase.resize(mesh.submeshes.size());
    int32_t corners = 0;
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        _faceBase[s] = _faceCount;
        _faceCount += mesh.submeshes[s].faces.Count();
        corners += mesh.submeshes[s].faces.CornerCount();
    }
    _slots.assign(static_cast<size_t>(_faceCount) + corners, -1);
}

int32_t PointIndexTable::Slot(uint32_t key) const {
    if (_mesh == nullptr) {
        return -1;
    }
    if (_keys == Keys::slots) {
        return key < _slots.size() ? static_cast<int32_t>(key) : -1;
    }
    const auto& submeshes = _mesh->submeshes;
    uint32_t fields = key >> 1;
    if (key & 1u) {
        // face point: submesh in 6 bits, face above
        uint32_t s = fields & 63u;
        uint32_t f = fields >> 6;
        if (s >= submeshes.size() || f >= static_cast<uint32_t>(submeshes[s].faces.Count())) {
            return -1;
        }
        return _faceBase[s] + static_cast<int32_t>(f);
    }
    // edge point: corner in 2 bits, submesh in 6 bits, face above
    uint32_t i = fields & 3u;
    uint32_t s = (fields >> 2) & 63u;
    uint32_t f = fields >> 8;
    if (s >= submeshes.size()) {
        return -1;
    }
    const FaceList& faces = submeshes[s].faces;
    if (f >= static_cast<uint32_t>(faces.Count()) || i >= static_cast<uint32_t>(faces.Size(f))) {
        return -1;
    }
    return _faceCount + _mesh->CornerOf(Edge{Face{static_cast<int32_t>(s), static_cast<int32_t>(f)},
                                             static_cast<int32_t>(i)});
}

void PointIndexTable::Set(uint32_t key, int32_t index) {
    int32_t slot = Slot(key);
    if (slot >= 0) {
        _slots[slot] = index;
    } else {
        _others[key] = index;
    }
}

int32_t PointIndexTable::At(uint32_t key) const {
    int32_t slot = Slot(key);
    int32_t index = -1;
    if (slot >= 0) {
        index = _slots[slot];
    } else if (auto found = _others.find(key); found != _others.end()) {
        index = found->second;
    }
    if (index < 0) {
        throw std::out_of_range("PointIndexTable::At: no point stored under key " + std::to_string(key));
    }
    return index;
}

bool PointIndexTable::Contains(uint32_t key) const {
    int32_t slot = Slot(key);
    return slot >= 0 ? _slots[slot] >= 0 : _others.count(key) != 0;
}

}  // namespace Kelda
