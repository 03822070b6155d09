#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/mesh/Mesh.h"

class AssetStore;

// A small polygon mesh read from a file: the coarse control shape of a rounded part, meant to be
// smoothed when its template loads. The file is JSON: "positions", a list of [x, y, z], and "faces", a
// list of triangles and quads as position indices, each winding clockwise seen from outside. The engine
// mesh it gives is flat-shaded (every face has its own corners and normal) and keeps each quad as two
// consecutive triangles, so a mesh library reading it back finds the quads again. A cage that smoothing
// cannot take is refused at load: a face with two corners on one point (equal values count as one) or
// without area, an edge that more than two faces meet at or that two faces run the same way, or a
// coordinate beyond 1e18.
struct MeshCage {
    static constexpr const char* extension = ".mesh.json";
    // Reads a cage; throws AssetError naming the file and the bad node when it is not a valid one.
    static std::shared_ptr<MeshCage> LoadFile(const std::filesystem::path& file, const std::string& path,
                                              AssetStore& assets);

    std::shared_ptr<Mesh> mesh;
};
