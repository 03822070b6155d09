/*
 * Picks the material for each submesh, from the shared list until private copies are made and from
 * those copies afterwards. The copies are made once, so later changes to sharedMaterials no longer
 * affect drawing.
 */
#include "platform/render/MeshRenderer.h"

void MeshRenderer::Describe(FieldTable<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::sharedMaterials);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    if (!_instanced) {
        _instances.clear();
        // An empty slot gets a default material so that indices still match the shared list.
        for (const auto& shared : sharedMaterials)
            _instances.push_back(shared ? shared->Clone() : std::make_shared<Material>());
        _instanced = true;
    }
    return _instances;
}

Material& MeshRenderer::material() {
    materials();
    if (_instances.empty())
        _instances.push_back(std::make_shared<Material>());
    return *_instances.front();
}

const Material* MeshRenderer::MaterialFor(int submesh) const {
    const auto& list = _instanced ? _instances : sharedMaterials;
    if (list.empty())
        return nullptr;
    std::size_t index = std::min(static_cast<std::size_t>(submesh < 0 ? 0 : submesh), list.size() - 1);
    return list[index].get();
}
