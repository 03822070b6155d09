#pragma once

#include <string>
#include <vector>

#include "mesh/MeshX.h"

namespace Kelda {

// A mesh as read from a Wavefront OBJ file, with the statements that do not describe geometry but
// should survive a round trip: the material libraries, and per submesh the group, object and
// material statements that opened it.
struct ObjFile {
    MeshX mesh;
    std::vector<std::string> libraries;                    // "mtllib ..." lines
    std::vector<std::vector<std::string>> submeshHeaders;  // per submesh, its "g", "o", "s", "usemtl" lines
};

}  // namespace Kelda
