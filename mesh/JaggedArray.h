#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Kelda {

// An array of arrays stored in one block: row r holds the elements between two offsets. Built in two
// walks over the data, one counting each row's length and one placing the elements, so that filling
// it never reallocates and never allocates per row. While it fills, the offset past each row's
// start serves as that row's fill mark (one extra entry at the end makes room for that), so the
// filling walk needs no array of its own.
template <typename T>
class JaggedArray {
public:
    // The number of rows.
    int32_t Count() const { return _offsets.empty() ? 0 : static_cast<int32_t>(_offsets.size()) - 1; }
    // The elements of row `r`, in the order they were placed.
    std::span<const T> operator[](int32_t r) const {
        return {_elements.data() + _offsets[r], _elements.data() + _offsets[r + 1]};
    }

    // Starts a new table of `rows` empty rows; follow with CountOne calls, then Allocate, then Place
    // calls, then Seal.
    void Reset(int32_t rows) {
        _offsets.assign(static_cast<size_t>(rows) + 2, 0);
        _elements.clear();
    }
    // Counts one more element for row `r`.
    void CountOne(int32_t r) { ++_offsets[r + 2]; }
    // Counts `n` more elements for row `r`.
    void CountMany(int32_t r, int32_t n) { _offsets[r + 2] += n; }
    // Turns the counts into offsets and makes room for the elements.
    void Allocate() {
        for (size_t r = 2; r < _offsets.size(); ++r) {
            _offsets[r] += _offsets[r - 1];
        }
        _elements.resize(_offsets.back());
    }
    // Starts a new table whose rows will have the lengths of the rows of `other`, a table just
    // allocated and not yet filled, ready for Place calls.
    template <typename U>
    void AllocateLike(const JaggedArray<U>& other) {
        _offsets = other._offsets;
        _elements.resize(_offsets.back());
    }
    // Appends `value` to row `r`; rows fill in the order of these calls.
    void Place(int32_t r, const T& value) { _elements[_offsets[r + 1]++] = value; }
    // Ends the filling walk once every element is placed.
    void Seal() { _offsets.pop_back(); }

private:
    template <typename>
    friend class JaggedArray;

    std::vector<int32_t> _offsets;  // per row its start, and the end of the last row
    std::vector<T> _elements;
};

}  // namespace Kelda
