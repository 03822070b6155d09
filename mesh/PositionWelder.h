#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace Kelda {

// Collects distinct positions in order of first use, as a linear search comparing all three
// components with == would, in constant time per lookup: positions are hashed by their bits, with
// -0 read as +0 because the two compare equal, and a position with a NaN component is never found
// again because NaN equals nothing.
class PositionWelder {
public:
    // A welder expecting about `expected` lookups.
    explicit PositionWelder(size_t expected);

    // The index of `p` among the distinct positions, appending it when it is new.
    int32_t Weld(const glm::vec3& p);
    // The distinct positions found so far; moving them out ends the welder's use.
    std::vector<glm::vec3>& Positions() { return _positions; }

private:
    static uint64_t Hash(const glm::vec3& p);
    void Grow();

    std::vector<glm::vec3> _positions;
    std::vector<int32_t> _slots;  // position index + 1, 0 for empty
    size_t _mask = 0;
    size_t _stored = 0;
};

}  // namespace Kelda
