#pragma once

#include "mesh/FaceList.h"

namespace Kelda {

// The faces of a mesh drawn with one material.
struct Submesh {
    FaceList faces;

    friend bool operator==(const Submesh&, const Submesh&) = default;
};

}  // namespace Kelda
