// One Catmull-Clark step on closed quad tori of growing size, all quads (second argument 0) or with
// one pentagon (1), and reading a large engine mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <span>

#include "kelda_torus.h"
#include "mesh/CatmullClark.h"
#include "platform/mesh/Mesh.h"

using Kelda::MeshX;
using Kelda::Vertex;
using Kelda::VertexContent;

namespace {

// The benchmark torus as a MeshX, one vertex per grid point, with normals and uv0 when asked.
MeshX Torus(int rings, int segments, bool attributes, bool pentagon) {
    const TorusGrid grid = MakeTorusGrid(rings, segments, pentagon);
    MeshX mesh;
    // Says which attributes the mesh carries; the loop below fills in normal and uv0 either way.
    mesh.content =
        attributes ? VertexContent::pos | VertexContent::normal | VertexContent::uv0 : VertexContent::pos;
    mesh.StartBuilding();
    for (size_t i = 0; i < grid.positions.size(); ++i) {
        Vertex v;
        v.position = grid.positions[i];
        v.normal = grid.normals[i];
        v.uv0 = grid.uvs[i];
        mesh.AddVertex(v, true);
    }
    mesh.FinishBuilding();
    Kelda::FaceList faces;
    faces.Reserve(static_cast<int32_t>(grid.sizes.size()), static_cast<int32_t>(grid.corners.size()));
    // Corners of all faces lie end to end, and sizes tells where each face stops: sizes 4, 4, 5
    // start at corners 0, 4 and 8. This is what lets a pentagon sit among quads.
    const int* corner = grid.corners.data();
    for (int size : grid.sizes) {
        faces.Add(std::span<const int32_t>(corner, size));
        corner += size;
    }
    mesh.submeshes.push_back({std::move(faces)});
    return mesh;
}

void Subdivide(benchmark::State& state, bool attributes) {
    // The first argument is the wanted face count. Integer division can leave the torus a little
    // smaller: with 300 rings, 100000 would give 333 segments and 99900 faces, so the counters
    // below use rings * segments, not the argument.
    int rings = TorusRings(state.range(0));
    int segments = static_cast<int>(state.range(0) / rings);
    const MeshX torus = Torus(rings, segments, attributes, state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        MeshX input = torus;  // a fresh copy: building the tables is part of the step
        state.ResumeTiming();
        MeshX result = Kelda::CatmullClark::Subdivide(input);
        benchmark::DoNotOptimize(result.positions.data());
        // The result is moved into a block that ends while the clock is paused, so freeing it is
        // not counted as part of the step.
        state.PauseTiming();
        { MeshX discard = std::move(result); }
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(rings * segments);
    // The factor 1e-9 makes the inverted rate come out in nanoseconds: 1,000,000 faces in 0.1 s
    // give 0.001 / 0.1 = 0.01, inverted 100 ns per face.
    state.counters["ns_per_face"] =
        benchmark::Counter(static_cast<double>(rings * segments) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SubdividePositions(benchmark::State& state) {
    Subdivide(state, false);
}
void BM_SubdivideNormalsUV(benchmark::State& state) {
    Subdivide(state, true);
}

// An engine mesh of 1M triangles: a torus of 1000 x 500 quads with its seam columns doubled, as a
// texture-mapped export has them.
Mesh EngineTorus() {
    const int rings = 1000, segments = 500;
    const float tau = 2.0f * std::numbers::pi_v<float>;
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uvs;
    // Both loops run one past the last quad, giving 1001 * 501 vertices, so the seam has its own
    // second set.
    for (int r = 0; r <= rings; ++r) {
        for (int s = 0; s <= segments; ++s) {
            // The remainder brings the last ring back to angle 0, so doubled seam vertices match
            // the first ones exactly in position and normal. The uvs below use r and s undivided
            // by it and differ, 0 on one side and 1 on the other.
            float u = tau * static_cast<float>(r % rings) / static_cast<float>(rings);
            float w = tau * static_cast<float>(s % segments) / static_cast<float>(segments);
            vertices.emplace_back((2.0f + std::cos(w)) * std::cos(u), (2.0f + std::cos(w)) * std::sin(u),
                                  std::sin(w));
            // The direction from the tube's centre line to the vertex, already of length 1.
            normals.emplace_back(std::cos(w) * std::cos(u), std::cos(w) * std::sin(u), std::sin(w));
            uvs.emplace_back(static_cast<float>(r) / static_cast<float>(rings),
                             static_cast<float>(s) / static_cast<float>(segments));
        }
    }
    std::vector<int32_t> triangles;
    // Two triangles of three corners per quad: 1000 * 500 * 6 = 3,000,000 indices.
    triangles.reserve(static_cast<size_t>(rings) * segments * 6);
    // A row holds segments + 1 vertices because of the doubled column, so at(1, 0) is 501. A
    // stride of segments would shear the mesh.
    auto at = [&](int r, int s) { return r * (segments + 1) + s; };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Both triangles share the diagonal from (r, s) to (r + 1, s + 1) and run the same way
            // round, so they face the same side.
            triangles.insert(triangles.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s),
                                               at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    Mesh mesh;
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, std::move(uvs));
    mesh.SetSubmeshCount(1);
    mesh.SetTriangles(std::move(triangles), 0);
    return mesh;
}

// The engine mesh is built once, outside the loop; each iteration times a whole MeshX being made
// from it and destroyed again.
void BM_ReadEngineMesh(benchmark::State& state) {
    const Mesh mesh = EngineTorus();
    for (auto _ : state) {
        MeshX read(mesh);
        benchmark::DoNotOptimize(read.positions.data());
    }
    state.counters["triangles"] = static_cast<double>(mesh.Triangles(0).size() / 3);
}

}  // namespace

// ArgsProduct pairs each size with each pentagon setting, six runs in all.
BENCHMARK(BM_SubdividePositions)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubdivideNormalsUV)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEngineMesh)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
