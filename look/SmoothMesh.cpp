#include "look/SmoothMesh.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "mesh/CatmullClark.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/MeshRenderer.h"

namespace {
// More steps than this only multiply the triangles of shapes this small.
constexpr int maxIterations = 3;

// Smoothed meshes are pure functions of their source, so one store serves every game in the process; it
// holds its sources weakly, so a released mesh takes its smoothed copy with it at the next look-up.
struct SmoothedStore {
    std::mutex lock;
    std::map<std::pair<const Mesh*, int>, std::pair<std::weak_ptr<Mesh>, std::shared_ptr<Mesh>>> meshes;
};

SmoothedStore& Store() {
    static SmoothedStore store;
    return store;
}
}  // namespace

void SmoothMesh::Describe(FieldTable<SmoothMesh>& t) {
    t.Field("iterations", &SmoothMesh::iterations);
}

void SmoothMesh::OnCreate() {
    if (auto* renderer = object().Get<MeshRenderer>(); renderer && renderer->mesh)
        renderer->mesh = Smoothed(renderer->mesh, iterations);
    if (auto* holder = object().Get<MeshHolder>(); holder && holder->sharedMesh)
        holder->sharedMesh = Smoothed(holder->sharedMesh, iterations);
}

std::shared_ptr<Mesh> SmoothMesh::Smoothed(const std::shared_ptr<Mesh>& source, int iterations) {
    iterations = std::min(iterations, maxIterations);
    if (!source || iterations <= 0)
        return source;
    SmoothedStore& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    std::erase_if(store.meshes, [](const auto& entry) { return entry.second.first.expired(); });
    auto key = std::make_pair(source.get(), iterations);
    if (auto found = store.meshes.find(key); found != store.meshes.end())
        return found->second.second;
    auto smoothed = std::make_shared<Mesh>(Kelda::CatmullClark::Subdivide(*source, iterations, {}));
    store.meshes[key] = {source, smoothed};
    return smoothed;
}
