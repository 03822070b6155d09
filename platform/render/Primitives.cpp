/*
 * Builds the six basic meshes in code and computes tangents for any mesh with normals and texture
 * coordinates. Each shape function adds vertices to a Builder, joins them by index into triangles,
 * and finishes by moving the arrays into a Mesh, whose tangents are computed last. Since triangles
 * are turned by their vertex normals, the shape functions need correct normals but not a
 * particular winding. Make gives a new mesh at each call, while Shared hands out one common mesh
 * per shape.
 */
#include "platform/render/Primitives.h"

#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

namespace {
constexpr float pi = 3.14159265358979f;

// Gathers vertices and triangles; every triangle is turned to wind clockwise seen from outside, which
// with our axes means its edge cross product points along the vertices' normals.
struct Builder {
    // The three vertex lists grow together in Add, so one index means the same vertex in each of
    // them.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<int32_t> triangles;

    int32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int32_t>(positions.size() - 1);
    }
    // The corners must have been added already, with their normals, as both are read here. The
    // cross product's length is twice the triangle's area, and swapping two corners reverses its
    // direction.
    void Triangle(int32_t a, int32_t b, int32_t c) {
        glm::vec3 facing = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        glm::vec3 outward = normals[a] + normals[b] + normals[c];
        if (glm::dot(facing, facing) < 1e-14f)
            return;  // a sliver at a pole covers nothing
        if (glm::dot(facing, outward) < 0.0f)
            std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // The corners must follow the outline in order, either way round, because the cut runs from a
    // to c; a crossed order would give overlapping triangles.
    void Quad(int32_t a, int32_t b, int32_t c, int32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Leaves the builder empty-handed, as its lists are moved into the mesh. Tangents come last
    // because they read the positions, normals, texture coordinates and triangles set before.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(0, std::move(uvs));
        mesh->SetSubmeshCount(1);
        mesh->SetTriangles(std::move(triangles), 0);
        Primitives::ComputeTangents(*mesh);
        return mesh;
    }
};

// A flat rectangle: centre, the axes to its right and up as seen from outside, and its normal.
void Face(Builder& b, glm::vec3 center, glm::vec3 right, glm::vec3 up, int cells = 1) {
    glm::vec3 normal = glm::normalize(glm::cross(up, right));
    // The builder may already hold other faces, so indices count from here.
    int32_t first = static_cast<int32_t>(b.positions.size());
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cells);
            float v = static_cast<float>(j) / static_cast<float>(cells);
            b.Add(center + right * (u - 0.5f) + up * (v - 0.5f), normal, {u, v});
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // One row up is cells + 1 vertices further on: with a single cell the corners are 0,
            // 2, 3 and 1 from `first`.
            int32_t a = first + j * (cells + 1) + i;
            b.Quad(a, a + cells + 1, a + cells + 2, a + 1);
        }
    }
}

// Each side gets four vertices of its own, 24 in all, because a corner shared between sides could
// hold only one normal and the edges would look rounded.
std::shared_ptr<Mesh> MakeCube() {
    Builder b;
    const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                              glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
    for (glm::vec3 n : normals) {
        // The top and bottom need another up axis, since the cross product of a normal with a
        // parallel axis is zero.
        glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::vec3 right = glm::cross(n, up);
        Face(b, n * 0.5f, right, up);
    }
    return b.Finish("Cube");
}

// A ring of vertices around y at height y with radius r; the normal is given per vertex by `normal`.
template <class NormalOf>
int32_t Ring(Builder& b, int slices, float y, float radius, float v, NormalOf normal) {
    int32_t first = static_cast<int32_t>(b.positions.size());
    // The last vertex repeats the first one's place with u at 1 instead of 0. Without it the last
    // slice would run the whole texture backwards. So 24 slices take 25 vertices.
    for (int i = 0; i <= slices; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(slices);
        float angle = u * 2.0f * pi;
        glm::vec3 around(std::cos(angle), 0.0f, std::sin(angle));
        b.Add({around.x * radius, y, around.z * radius}, normal(around), {u, v});
    }
    return first;
}

// Both rings must have been made with this same number of slices, as vertices are paired by their
// position in the ring.
void Band(Builder& b, int32_t lower, int32_t upper, int slices) {
    for (int i = 0; i < slices; ++i)
        b.Quad(lower + i, upper + i, upper + i + 1, lower + i + 1);
}

// Rings from the top pole down to the bottom pole; the upper half is lifted by `lift`, the lower half
// lowered by it (0 for a sphere, half the straight part for a capsule).
std::shared_ptr<Mesh> MakeRoundBody(const char* name, float lift, float totalHeight) {
    Builder b;
    constexpr int slices = 24;
    constexpr int stacks = 16;  // even, so the equator is a ring
    constexpr float radius = 0.5f;
    int32_t previous = -1;
    for (int j = 0; j <= stacks; ++j) {
        float theta = static_cast<float>(j) / static_cast<float>(stacks) * pi;
        float y = std::cos(theta) * radius;
        float ringRadius = std::sin(theta) * radius;
        // A capsule's equator is laid twice, first raised and then lowered by `lift`, and the band
        // between the two rings is its straight side. With a lift of 0.5 they lie at 0.5 and -0.5,
        // and the poles at 1 and -1.
        auto rings = j == stacks / 2 && lift > 0.0f ? 2 : 1;
        for (int k = 0; k < rings; ++k) {
            float offset = (j < stacks / 2 || (j == stacks / 2 && k == 0)) ? lift : -lift;
            float worldY = y + offset;
            // Taken from the height, so the texture is not squeezed on the straight part.
            // `totalHeight` must be 1 + 2 * lift for v to run from 0 at the bottom to 1 at the
            // top.
            float v = (worldY + totalHeight * 0.5f) / totalHeight;
            // The normal follows the angle and not the lifted height, so it is level on both
            // equator rings and the capsule's side is shaded straight.
            int32_t ring = Ring(b, slices, worldY, ringRadius, v, [&](glm::vec3 around) {
                return glm::normalize(around * std::sin(theta) + glm::vec3(0, std::cos(theta), 0));
            });
            // The first ring has nothing above it to join. At the poles a ring shrinks to a point,
            // and Triangle drops the half of each quad that has no area there.
            if (previous >= 0)
                Band(b, ring, previous, slices);
            previous = ring;
        }
    }
    return b.Finish(name);
}

std::shared_ptr<Mesh> MakeCylinder() {
    Builder b;
    constexpr int slices = 24;
    auto side = [](glm::vec3 around) { return around; };
    int32_t bottom = Ring(b, slices, -1.0f, 0.5f, 0.0f, side);
    int32_t top = Ring(b, slices, 1.0f, 0.5f, 1.0f, side);
    Band(b, bottom, top, slices);
    // The caps repeat the rim with vertices of their own, since their normals point along y while
    // the side's point outwards. Both caps list their corners in the same order, and Triangle
    // turns those that need it.
    for (float y : {1.0f, -1.0f}) {
        glm::vec3 n(0, y, 0);
        int32_t center = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        int32_t rim = static_cast<int32_t>(b.positions.size());
        for (int i = 0; i <= slices; ++i) {
            float angle = static_cast<float>(i) / static_cast<float>(slices) * 2.0f * pi;
            // The cap shows the circle inscribed in the texture, centred on (0.5, 0.5).
            b.Add({std::cos(angle) * 0.5f, y, std::sin(angle) * 0.5f}, n,
                  {0.5f + std::cos(angle) * 0.5f, 0.5f + std::sin(angle) * 0.5f});
        }
        for (int i = 0; i < slices; ++i)
            b.Triangle(center, rim + i, rim + i + 1);
    }
    return b.Finish("Cylinder");
}

// Lies level and faces +y, the direction of up x right.
std::shared_ptr<Mesh> MakePlane() {
    Builder b;
    Face(b, glm::vec3(0.0f), glm::vec3(10, 0, 0), glm::vec3(0, 0, 10), 10);
    return b.Finish("Plane");
}

// Faces -z: up (0, 1, 0) x right (1, 0, 0) is (0, 0, -1).
std::shared_ptr<Mesh> MakeQuad() {
    Builder b;
    Face(b, glm::vec3(0.0f), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    return b.Finish("Quad");
}
}  // namespace

namespace Primitives {
std::shared_ptr<Mesh> Make(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Cube:
            return MakeCube();
        case PrimitiveShape::Sphere:
            return MakeRoundBody("Sphere", 0.0f, 1.0f);
        case PrimitiveShape::Capsule:
            return MakeRoundBody("Capsule", 0.5f, 2.0f);
        case PrimitiveShape::Cylinder:
            return MakeCylinder();
        case PrimitiveShape::Plane:
            return MakePlane();
        case PrimitiveShape::Quad:
            return MakeQuad();
    }
    // Reached only by a value that is none of the cases above.
    return MakeCube();
}

std::shared_ptr<Mesh> Shared(PrimitiveShape shape) {
    // All six at the first call, and never again: games on other threads then only read the table.
    static const std::array<std::shared_ptr<Mesh>, 6> shared = {
        Make(PrimitiveShape::Cube),     Make(PrimitiveShape::Sphere), Make(PrimitiveShape::Capsule),
        Make(PrimitiveShape::Cylinder), Make(PrimitiveShape::Plane),  Make(PrimitiveShape::Quad),
    };
    // The shape's numeric value is the index, so the list above must keep the order of the enum's
    // values. Callers get the same mesh, and a change made through one pointer shows in all.
    return shared[static_cast<std::size_t>(shape)];
}

// The match is exact, so "cube" gives nothing; the mesh field codec relies on the empty result to
// go on and try the name as a path.
std::optional<PrimitiveShape> ShapeNamed(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, PrimitiveShape>, 6> names = {{
        {"Cube", PrimitiveShape::Cube},
        {"Sphere", PrimitiveShape::Sphere},
        {"Capsule", PrimitiveShape::Capsule},
        {"Cylinder", PrimitiveShape::Cylinder},
        {"Plane", PrimitiveShape::Plane},
        {"Quad", PrimitiveShape::Quad},
    }};
    for (auto [n, shape] : names) {
        if (n == name)
            return shape;
    }
    return std::nullopt;
}

void ComputeTangents(Mesh& mesh) {
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UVs(0);
    std::size_t count = positions.size();
    // A mesh without one normal and one texture coordinate for each vertex is left as it was.
    if (normals.size() != count || uvs.size() != count)
        return;
    // Sums over the triangles that use a vertex, so a shared vertex gets a blend of their
    // directions.
    std::vector<glm::vec3> along(count, glm::vec3(0.0f));
    std::vector<glm::vec3> across(count, glm::vec3(0.0f));
    for (int32_t s = 0; s < mesh.SubmeshCount(); ++s) {
        const auto& tris = mesh.Triangles(s);
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            auto a = static_cast<std::size_t>(tris[t]);
            auto b = static_cast<std::size_t>(tris[t + 1]);
            auto c = static_cast<std::size_t>(tris[t + 2]);
            glm::vec3 e1 = positions[b] - positions[a];
            glm::vec3 e2 = positions[c] - positions[a];
            glm::vec2 d1 = uvs[b] - uvs[a];
            glm::vec2 d2 = uvs[c] - uvs[a];
            // Twice the signed area of the triangle in the texture. Near 0 the equations below
            // have no solution, so the triangle adds nothing.
            float det = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(det) < 1e-12f)
                continue;
            // Solves e1 = d1.x * u + d1.y * v and e2 = d2.x * u + d2.y * v. For the Quad's first
            // triangle, e1 (0, 1, 0), e2 (1, 1, 0), d1 (0, 1) and d2 (1, 1) give det -1, u (1, 0,
            // 0) and v (0, 1, 0).
            glm::vec3 u = (e1 * d2.y - e2 * d1.y) / det;
            glm::vec3 v = (e2 * d1.x - e1 * d2.x) / det;
            for (std::size_t i : {a, b, c}) {
                along[i] += u;
                across[i] += v;
            }
        }
    }
    std::vector<glm::vec4> tangents(count);
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec3 n = normals[i];
        // Takes away the part along the normal, so the tangent lies in the surface.
        glm::vec3 t = along[i] - n * glm::dot(n, along[i]);
        if (glm::dot(t, t) < 1e-12f) {
            // no texture direction here (a pole): any direction across the normal will do
            t = std::abs(n.x) < 0.9f ? glm::cross(n, glm::vec3(1, 0, 0)) : glm::cross(n, glm::vec3(0, 1, 0));
        }
        t = glm::normalize(t);
        // Records whether normal x tangent runs with the texture's v or against it, so that
        // multiplying by w restores the v direction. The Quad gets -1: its cross product is (0,
        // -1, 0) while v runs along +y.
        float handedness = glm::dot(glm::cross(n, t), across[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = glm::vec4(t, handedness);
    }
    mesh.SetTangents(std::move(tangents));
}
}  // namespace Primitives
