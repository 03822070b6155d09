#pragma once

#include <cstdint>
#include <vector>

#include "mesh/CatmullClark.h"
#include "mesh/MeshX.h"
#include "platform/mesh/Mesh.h"

// Word-for-word transcriptions of the library's plain algorithms (scans over every face per vertex,
// welding by linear search, dictionaries by key), slow on purpose: the library's fast tables and
// subdivision are checked against them.
namespace PlainReference {

struct Tables {
    std::vector<std::vector<Kelda::Edge>> vertexEdges;
    std::vector<std::vector<int32_t>> positionVertices;
    std::vector<std::vector<std::vector<Kelda::Edge>>> neighbors;
};

// The three tables as the plain scans build them.
Tables InitHelpers(const Kelda::MeshX& mesh);
// The edge type read from plain tables.
Kelda::EdgeType GetEdgeType(const Kelda::MeshX& mesh, const Tables& tables, Kelda::Edge e);
// Positions welded by linear search and each engine vertex's position index.
void Weld(const Mesh& mesh, std::vector<glm::vec3>& positions, std::vector<int32_t>& posIndices);
// One subdivision step computed with the plain tables and ordered dictionaries. With `slotKeys`,
// points are registered by face and corner number instead of the 32-bit keys.
Kelda::MeshX Subdivide(Kelda::MeshX mesh, Kelda::CatmullClark::Options options, bool slotKeys = false);

}  // namespace PlainReference
