#pragma once

#include <cstdint>

namespace Kelda {

// A placeholder for mesh data that subdivision leaves as it is.
class MeshData {
public:
    MeshData() = default;

    // `meshData` itself, unchanged, whatever `iterations` is.
    static MeshData& Subdivide(MeshData& meshData, int32_t iterations);
};

}  // namespace Kelda
