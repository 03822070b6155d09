#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace Kelda {

// The faces of one submesh: polygons of any size, each a list of vertex indices in winding order.
// All faces share one index array, so a mesh of a million faces is two allocations, not a million.
class FaceList {
public:
    // An empty list.
    FaceList() = default;
    // A list holding `faces` in order.
    FaceList(std::initializer_list<std::initializer_list<int32_t>> faces);

    // The number of faces.
    int32_t Count() const { return static_cast<int32_t>(_starts.size()) - 1; }
    // The number of corners of all faces together.
    int32_t CornerCount() const { return _starts.back(); }
    // Where face `f`'s corners begin among all corners of the list.
    int32_t Start(int32_t f) const { return _starts[f]; }
    // The number of corners of face `f`.
    int32_t Size(int32_t f) const { return _starts[f + 1] - _starts[f]; }

    // The vertex indices of face `f`; they can be changed in place.
    std::span<int32_t> operator[](int32_t f) {
        return {_indices.data() + _starts[f], _indices.data() + _starts[f + 1]};
    }
    // The vertex indices of face `f`.
    std::span<const int32_t> operator[](int32_t f) const {
        return {_indices.data() + _starts[f], _indices.data() + _starts[f + 1]};
    }

    // The vertex indices of all faces, one face after the other.
    std::span<const int32_t> AllIndices() const { return _indices; }
    // Where each face's corners begin among all corners, and one entry past the last face.
    std::span<const int32_t> Starts() const { return _starts; }

    // Appends a face with the given vertex indices.
    void Add(std::span<const int32_t> face);
    // Appends a face with the given vertex indices.
    void Add(std::initializer_list<int32_t> face) {
        Add(std::span<const int32_t>(face.begin(), face.size()));
    }
    // Appends `count` quads and returns their 4 * `count` vertex indices, to be filled in.
    std::span<int32_t> AddQuads(int32_t count);
    // Makes room for `faces` more faces with `corners` more corners in all.
    void Reserve(int32_t faces, int32_t corners);

    friend bool operator==(const FaceList&, const FaceList&) = default;

private:
    std::vector<int32_t> _indices;
    std::vector<int32_t> _starts{0};  // one entry per face and one past the last
};

}  // namespace Kelda
