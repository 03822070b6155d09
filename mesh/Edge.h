#pragma once

#include <cstdint>

#include "mesh/Face.h"

namespace Kelda {

// A directed edge of one face: from the face's corner `index` to the corner after it (wrapping).
// An edge shared by two faces exists once in each, running in opposite directions.
struct Edge {
    static const Edge Invalid;  // face (0, 0), corner -1: "no edge"

    Face face;
    int32_t index = 0;

    // Whether this names an edge, that is, anything but Invalid's corner -1.
    bool IsValid() const { return index != -1; }

    friend bool operator==(const Edge&, const Edge&) = default;
};

}  // namespace Kelda
