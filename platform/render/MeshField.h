#pragma once

#include <memory>
#include <string>

#include "platform/assets/Fields.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/MeshCage.h"
#include "platform/render/Primitives.h"

// A mesh named in a template: one of the basic shapes by name ("Cube", "Sphere", ...), or the path of a
// mesh cage file ("Meshes/Head"); either is shared by every field that names it.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static Assigner<std::shared_ptr<Mesh>> Parse(const TemplateValue& v) {
        if (v.IsNull())
            return AssignValue(std::shared_ptr<Mesh>());
        std::string name = v.AsString();
        if (auto shape = Primitives::ShapeNamed(name))
            return AssignValue(Primitives::Shared(*shape));
        if (name.find('/') == std::string::npos)
            v.Fail("unknown mesh \"" + name +
                   "\" (expected Cube, Sphere, Capsule, Cylinder, Plane, Quad or the path of a mesh cage)");
        return AssignValue(LoadCage(v, name));
    }

private:
    static std::shared_ptr<Mesh> LoadCage(const TemplateValue& v, const std::string& path) {
        std::shared_ptr<MeshCage> cage;
        try {
            cage = v.source().assets->Load<MeshCage>(path);
        } catch (const UnsafeAssetPath& e) {
            v.Fail(e.what());
        }
        if (!cage)
            v.Fail("no mesh cage \"" + path + "\"");
        return cage->mesh;
    }
};
