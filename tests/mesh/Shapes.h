#pragma once

#include <cstdint>
#include <memory>

#include "mesh/MeshX.h"
#include "platform/mesh/Mesh.h"

// Named test shapes, small enough to check by hand.
namespace Shapes {

// One quad (0, 1, 2, 3) on the unit square, positions only.
Kelda::MeshX Quad();
// One triangle (0, 1, 2), positions only.
Kelda::MeshX Triangle();
// Two quads sharing vertices 1 and 2 along x = 1: (0, 1, 2, 3) and (1, 4, 5, 2).
Kelda::MeshX TwoQuads();
// The same two quads with the shared edge's vertices split: the second quad uses vertex 6 on the
// position of 1 (the shared edge's start as the first quad walks it) when `splitStart` is set, and
// vertex 7 on the position of 2 (its end) when `splitEnd` is set.
Kelda::MeshX TwoQuadsSplit(bool splitStart, bool splitEnd);
// A closed cube of 8 shared positions, one vertex each, six outward quads.
Kelda::MeshX Cube();
// The cube with normals and texture coordinates per side: 8 positions, 24 vertices.
Kelda::MeshX SplitUVCube();
// The engine's cube: 24 vertices (four per side, split normals and uv0), 12 triangles, one pair per side.
Mesh EngineCube();
// A closed torus grid of `rings` x `segments` quads, with normals and one texture set when asked.
Kelda::MeshX Torus(int rings, int segments, bool attributes);
// A closed fan of `faces` triangles around one raised hub position, whose vertices change (with
// their normal and texture coordinates) every third triangle.
Kelda::MeshX Hub(int faces);
// A mixed bag for comparing implementations: triangles, quads, a pentagon, a hexagon, seams, a
// boundary, a non-manifold fin, repeated vertices, two submeshes and every channel.
Kelda::MeshX Odd();
// A small tangle of random triangles and quads over a few shared positions, with seam copies,
// repeated corners and edges met by more than two faces; the same seed gives the same mesh.
Kelda::MeshX Tangle(uint32_t seed);
// The same with 40 to 79 faces, so that most positions start more edges than a short search covers.
Kelda::MeshX CrowdedTangle(uint32_t seed);

}  // namespace Shapes
