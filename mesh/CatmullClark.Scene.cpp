/*
 * Subdivides the mesh of a scene object. The holder is given a newly made mesh and the source is
 * left unaltered, so other holders of it keep their shape.
 */
#include <memory>
#include <stdexcept>

#include "mesh/CatmullClark.h"
#include "platform/render/MeshHolder.h"
#include "platform/scene/SceneObject.h"

namespace Kelda {

void CatmullClark::Subdivide(Ref<SceneObject> obj, int32_t iterations, Options options) {
    // Returns before the checks, so with no steps even an empty `obj` raises no error.
    if (iterations <= 0) {
        return;
    }
    MeshHolder& holder = CheckMeshFilter(obj);
    holder.sharedMesh = std::make_shared<Mesh>(Subdivide(*holder.sharedMesh, iterations, options));
}

// Throws unless object, holder and mesh all exist, so callers may dereference sharedMesh.
MeshHolder& CatmullClark::CheckMeshFilter(Ref<SceneObject> obj) {
    SceneObject* object = obj.get();
    if (object == nullptr) {
        throw std::invalid_argument("CatmullClark::CheckMeshFilter: no scene object specified");
    }
    auto* holder = object->Get<MeshHolder>();
    if (holder == nullptr) {
        throw std::runtime_error("CatmullClark::CheckMeshFilter: no mesh holder component found for " +
                                 object->name);
    }
    if (!holder->sharedMesh) {
        throw std::runtime_error("No mesh set to " + object->name);
    }
    return *holder;
}

}  // namespace Kelda
