#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/mesh/Mesh.h"

// The basic shapes, each centred on its origin, with outward normals, texture coordinates, tangents and
// one submesh; triangles wind clockwise seen from outside. Sizes: the cube 1 on each side; the sphere
// of diameter 1; the capsule and the cylinder 2 tall along y with diameter 1; the plane 10 by 10 in
// x and z facing +y; the quad 1 by 1 in x and y facing -z.
enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

namespace Primitives {
// A new mesh of the shape, free to be changed.
std::shared_ptr<Mesh> Make(PrimitiveShape shape);
// The one mesh of the shape shared by every renderer that names it, in every game of the process: replace
// it rather than change it.
std::shared_ptr<Mesh> Shared(PrimitiveShape shape);
// The shape called `name` ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"), if there is one.
std::optional<PrimitiveShape> ShapeNamed(std::string_view name);
// Fills the tangent channel from positions, normals and the first texture coordinates.
void ComputeTangents(Mesh& mesh);
}  // namespace Primitives
