/*
 * Builds the scaled triangle shape of a mesh collider and describes its fields for templates. The
 * same two index rules are checked twice: on the template's values, where the error can point at
 * the entry, and again in Shape, because the public lists can be changed by code at any time.
 */
#include "platform/physics/MeshCollider.h"

#include <stdexcept>
#include <string>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"

ColliderShape MeshCollider::Shape(glm::vec3 scale) const {
    const std::string where = "MeshCollider on \"" + object().name + "\": ";
    if (indices.size() % 3 != 0)
        throw std::invalid_argument(where + "the index count " + std::to_string(indices.size()) +
                                    " is not a multiple of 3");
    // With 4 vertices the valid indices are 0 to 3. An empty index list passes both checks.
    for (int index : indices) {
        if (index < 0 || index >= static_cast<int>(vertices.size()))
            throw std::invalid_argument(where + "index " + std::to_string(index) + " is out of range (" +
                                        std::to_string(vertices.size()) + " vertices)");
    }
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    // Scaled per axis like the vertices, so the offset and the mesh stay together.
    shape.center = center * scale;
    shape.vertices.reserve(vertices.size());
    for (glm::vec3 v : vertices)
        shape.vertices.push_back(v * scale);
    shape.indices = indices;
    return shape;
}

void MeshCollider::Describe(FieldTable<MeshCollider>& t) {
    DescribeCommon(t);
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("indices", &MeshCollider::indices);
    t.Check([](const TemplateValue& mesh) {
        auto indices = mesh.Member("indices");
        if (!indices)
            return;
        auto vertices = mesh.Member("vertices");
        // Indices without a vertices member are checked against a count of 0, so even index 0 is
        // out of range.
        std::size_t count = vertices ? vertices->size() : 0;
        if (indices->size() % 3 != 0)
            indices->Fail("the index count " + std::to_string(indices->size()) + " is not a multiple of 3");
        for (std::size_t i = 0; i < indices->size(); ++i) {
            int index = (*indices)[i].AsInt();
            if (index < 0 || static_cast<std::size_t>(index) >= count)
                (*indices)[i].Fail("index " + std::to_string(index) + " is out of range (" +
                                   std::to_string(count) + " vertices)");
        }
    });
}
