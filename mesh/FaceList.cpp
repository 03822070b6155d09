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

void FaceList::Reserve(int32_t faces, int32_t corners) {
    _starts.reserve(_starts.size() + faces);
    _indices.reserve(_indices.size() + corners);
}

}  // namespace Kelda
