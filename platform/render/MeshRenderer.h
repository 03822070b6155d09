#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshField.h"
#include "platform/scene/Component.h"

// Draws a mesh at its object's placement, each submesh with its material (the last material serves the
// submeshes beyond the list; with none at all the mesh is drawn plain white "Lit"). The materials are
// shared with every other renderer that names them until `materials()` is asked for: from then on this
// renderer draws with copies of its own, so changing them changes nothing else.
class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    static void Describe(FieldTable<MeshRenderer>& t);

    // This renderer's own copies of its materials, made on the first call.
    const std::vector<std::shared_ptr<Material>>& materials();
    // The first of this renderer's own materials (made, plain "Lit", when there is none).
    Material& material();
    // The material a submesh is drawn with, or null when there is none.
    const Material* MaterialFor(int submesh) const;

private:
    std::vector<std::shared_ptr<Material>> _instances;
    bool _instanced = false;
};
