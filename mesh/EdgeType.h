#pragma once

#include <cstdint>

namespace Kelda {

// How an edge meets its neighbour. GetEdgeType may also return 3 (seam0 + seam1), when the two faces
// use different vertices at both ends.
enum class EdgeType : int32_t {
    boundary = -1,  // no neighbour
    back = -2,      // the second half of a shared pair, handled through its other half
    solid = 0,      // both faces use the same two vertices
    seam0 = 1,      // the faces use different vertices at the edge's start
    seam1 = 2,      // the faces use different vertices at the edge's end
};

}  // namespace Kelda
