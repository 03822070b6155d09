#pragma once

#include <cstdint>

#include "mesh/CatmullClark.h"
#include "platform/scene/Ref.h"

class MeshHolder;
class SceneObject;

namespace Kelda {

// Catmull-Clark subdivision of the mesh a scene object carries: the engine's side of the Kelda
// library, kept apart so that the library itself needs nothing of the engine but its mesh data.
class CatmullClarkScene {
public:
    // Replaces the shared mesh of `obj`'s mesh holder by that mesh subdivided `iterations` times;
    // does nothing when `iterations` is 0 or less. Throws as CheckMeshFilter does.
    static void Subdivide(Ref<SceneObject> obj, int32_t iterations, CatmullClark::Options options);
    // The mesh holder of `obj`. Throws std::invalid_argument when there is no object, and
    // std::runtime_error when it has no mesh holder or the holder no mesh.
    static MeshHolder& CheckMeshFilter(Ref<SceneObject> obj);
};

}  // namespace Kelda
