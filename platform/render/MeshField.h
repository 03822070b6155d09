#pragma once

#include <memory>
#include <string>

#include "platform/assets/Fields.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

// A mesh named in a template: one of the basic shapes by name ("Cube", "Sphere", ...), shared.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static Assigner<std::shared_ptr<Mesh>> Parse(const TemplateValue& v) {
        if (v.IsNull())
            return AssignValue(std::shared_ptr<Mesh>());
        std::string name = v.AsString();
        auto shape = Primitives::ShapeNamed(name);
        if (!shape)
            v.Fail("unknown mesh \"" + name + "\" (expected Cube, Sphere, Capsule, Cylinder, Plane or Quad)");
        return AssignValue(Primitives::Shared(*shape));
    }
};
