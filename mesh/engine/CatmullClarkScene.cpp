/*
 * Subdivides the mesh held by a scene object and puts the result in its holder, once
 * CheckMeshFilter has found one to work on.
 */
#include <memory>
#include <stdexcept>

#include "mesh/engine/CatmullClarkScene.h"
#include "platform/render/MeshHolder.h"
#include "platform/scene/SceneObject.h"

namespace Kelda {

void CatmullClarkScene::Subdivide(Ref<SceneObject> obj, int32_t iterations, CatmullClark::Options options) {
    // Tested before the object is looked at, so a count of 0 returns quietly even for an empty
    // reference.
    if (iterations <= 0) {
        return;
    }
    MeshHolder& holder = CheckMeshFilter(obj);
    // The holder gets a new Mesh, so other holders sharing the old one keep it; if the subdivision
    // throws, this holder does too.
    holder.sharedMesh =
        std::make_shared<Mesh>(CatmullClark::Subdivide(*holder.sharedMesh, iterations, options));
}

MeshHolder& CatmullClarkScene::CheckMeshFilter(Ref<SceneObject> obj) {
    SceneObject* object = obj.get();
    if (object == nullptr) {
        throw std::invalid_argument("CatmullClarkScene::CheckMeshFilter: no scene object specified");
    }
    auto* holder = object->Get<MeshHolder>();
    if (holder == nullptr) {
        throw std::runtime_error("CatmullClarkScene::CheckMeshFilter: no mesh holder component found for " +
                                 object->name);
    }
    if (!holder->sharedMesh) {
        throw std::runtime_error("No mesh set to " + object->name);
    }
    return *holder;
}

}  // namespace Kelda
