#pragma once

#include <cstdint>

namespace Kelda {

// Names one face of a mesh: its submesh and its number within that submesh.
struct Face {
    int32_t submesh = 0;
    int32_t index = 0;

    friend bool operator==(const Face&, const Face&) = default;
};

}  // namespace Kelda
