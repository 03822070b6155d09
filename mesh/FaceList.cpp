#include "mesh/FaceList.h"

namespace Kelda {

FaceList::FaceList(std::initializer_list<std::initializer_list<int32_t>> faces) {
    for (const auto& face : faces) {
        Add(face);
    }
}

void FaceList::Add(std::span<const int32_t> face) {
    // element by element: a ranged insert of three or four indices costs more than the copy
    for (int32_t v : face) {
        _indices.push_back(v);
    }
    _starts.push_back(static_cast<int32_t>(_indices.size()));
}

std::span<int32_t> FaceList::AddQuads(int32_t count) {
    const size_t first = _indices.size();
    _indices.resize(first + 4 * static_cast<size_t>(count));
    _starts.reserve(_starts.size() + count);
    for (int32_t q = 0; q < count; ++q) {
        _starts.push_back(_starts.back() + 4);
    }
    return {_indices.data() + first, 4 * static_cast<size_t>(count)};
}

void FaceList::Reserve(int32_t faces, int32_t corners) {
    _starts.reserve(_starts.size() + faces);
    _indices.reserve(_indices.size() + corners);
}

}  // namespace Kelda
