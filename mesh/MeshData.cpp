/*
 * Hands back the caller's own object; the second argument is ignored.
 */
#include "mesh/MeshData.h"

namespace Kelda {

MeshData& MeshData::Subdivide(MeshData& meshData, int32_t) {
    return meshData;
}

}  // namespace Kelda
