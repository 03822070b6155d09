// OpenSubdiv's uniform Catmull-Clark refinement of the benchmark torus (all quads, second argument 0,
// or with one pentagon, 1), one level: topology,
// refinement and position interpolation, the work one Kelda step does for a positions-only mesh.
#include <benchmark/benchmark.h>

#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>

#include "kelda_torus.h"

namespace {

using namespace OpenSubdiv;

// The torus is built once per size and shape, outside the timing. Each iteration then creates a
// refiner, refines one level, interpolates into a new vector and frees the refiner, so allocation
// and release are part of the measured cost. Point mirrors the three floats of a grid position.
struct Point {
    float x, y, z;
    void Clear() { x = y = z = 0.0f; }
    void AddWithWeight(const Point& p, float w) {
        x += w * p.x;
        y += w * p.y;
        z += w * p.z;
    }
};

void BM_OpenSubdivUniform(benchmark::State& state) {
    const int rings = TorusRings(state.range(0));
    // The three sizes divide evenly: 10000 gives 100 x 100, 100000 gives 400 x 250 and 1000000
    // gives 1000 x 1000. The pentagon and its triangle replace two quads, so the face count stays
    // the same.
    const int segments = static_cast<int>(state.range(0) / rings);
    const TorusGrid grid = MakeTorusGrid(rings, segments, state.range(1) != 0);
    const int faces = static_cast<int>(grid.sizes.size());
    for (auto _ : state) {
        Far::TopologyDescriptor descriptor;
        descriptor.numVertices = static_cast<int>(grid.positions.size());
        descriptor.numFaces = faces;
        descriptor.numVertsPerFace = grid.sizes.data();
        descriptor.vertIndicesPerFace = grid.corners.data();
        using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
        Sdc::Options sdc;
        sdc.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
        Far::TopologyRefiner* refiner =
            Factory::Create(descriptor, Factory::Options(Sdc::SCHEME_CATMARK, sdc));
        refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(1));
        std::vector<Point> refined(refiner->GetLevel(1).GetNumVertices());
        Far::PrimvarRefiner primvars(*refiner);
        // The grid's positions are read in place, without a copy inside the timed loop. This
        // relies on Point and glm::vec3 both being exactly three floats in the same order.
        const Point* source = reinterpret_cast<const Point*>(grid.positions.data());
        Point* target = refined.data();
        primvars.Interpolate(1, source, target);
        benchmark::DoNotOptimize(refined.data());
        delete refiner;
    }
    state.counters["faces"] = faces;
    // The inverted rate is time divided by iterations and by this value, and the 1e-9 turns
    // seconds into nanoseconds. At 10 ms per iteration, 10000 faces give 1000 ns per face.
    state.counters["ns_per_face"] = benchmark::Counter(
        faces * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_OpenSubdivUniform)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
