#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Kelda {

// An array of arrays stored in one block: row r holds the elements between two offsets. Built in two
// walks over the data, one counting each row's length and one placing the elements, so that filling
// it never reallocates and never allocates per row.
template <typename T>
class JaggedArray {
public:
    // The number of rows.
    int32_t Count() const { return _offsets.empty() ? 0 : static_cast<int32_t>(_offsets.size()) - 1; }
    // The elements of row `r`, in the order they were placed.
    std::span<const T> operator[](int32_t r) const {
        return {_elements.data() + _offsets[r], _elements.data() + _offsets[r + 1]};
    }

    // Starts a new table of `rows` empty rows; follow with CountOne calls, then Allocate, then Place calls.
    void Reset(int32_t rows) {
        _offsets.assign(static_cast<size_t>(rows) + 1, 0);
        _elements.clear();
    }
    // Counts one more element for row `r`.
    void CountOne(int32_t r) { ++_offsets[r + 1]; }
    // Turns the counts into offsets and makes room for the elements.
    void Allocate() {
        for (size_t r = 1; r < _offsets.size(); ++r) {
            _offsets[r] += _offsets[r - 1];
        }
        _elements.resize(_offsets.back());
        _fill.assign(_offsets.begin(), _offsets.end() - 1);
    }
    // Appends `value` to row `r`; rows fill in the order of these calls.
    void Place(int32_t r, const T& value) { _elements[_fill[r]++] = value; }
    // Drops the bookkeeping of the filling walk once every element is placed.
    void Seal() { std::vector<int32_t>().swap(_fill); }

private:
    std::vector<int32_t> _offsets;
    std::vector<T> _elements;
    std::vector<int32_t> _fill;
};

}  // namespace Kelda
