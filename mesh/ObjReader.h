#pragma once

#include <string>
#include <string_view>

#include "mesh/ObjFile.h"

namespace Kelda {

// Reads Wavefront OBJ text into a MeshX: one position per "v" line, one vertex per distinct
// (position, texture, normal) corner triple in order of first use, faces of any size, and a new
// submesh wherever a "g" or "usemtl" statement follows faces. Texture coordinates fill uv0 and
// normals are per vertex; corners that leave either out read it as zero. Anything malformed
// throws ObjError naming the file and line.
class ObjReader {
public:
    // Reads the file at `path`.
    static ObjFile ReadFile(const std::string& path);
    // Reads OBJ `text`; `file` names it in errors.
    static ObjFile Parse(std::string_view text, const std::string& file);
};

}  // namespace Kelda
