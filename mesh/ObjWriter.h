#pragma once

#include <string>

#include "mesh/ObjFile.h"

namespace Kelda {

// Writes a MeshX as Wavefront OBJ: its positions, texture set 0 and normals, each number in the
// shortest form that reads back to the same float, and every submesh's faces after the statements
// that opened it.
class ObjWriter {
public:
    // The OBJ text of `file`.
    static std::string Format(const ObjFile& file);
    // Writes `file` to `path`, which is replaced only once the whole text is written; throws ObjError
    // (line 0) when the file cannot be written, leaving `path` as it was.
    static void WriteFile(const ObjFile& file, const std::string& path);
};

}  // namespace Kelda
