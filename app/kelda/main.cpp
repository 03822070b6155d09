// kelda: Catmull-Clark subdivision of OBJ meshes from the command line.
//
//   kelda subdivide IN.obj OUT.obj [--iterations N] [--boundary normal|fixCorners|fixBoundaries]
//   kelda info IN.obj
//
// Exit codes: 0 done, 1 a file could not be read, parsed, subdivided or written, 2 wrong arguments.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "mesh/CatmullClark.h"
#include "mesh/ObjError.h"
#include "mesh/ObjReader.h"
#include "mesh/ObjWriter.h"

namespace {

using Kelda::CatmullClark;
using Boundary = CatmullClark::Options::BoundaryInterpolation;

int Subdivide(const std::string& in, const std::string& out, int iterations, Boundary boundary) {
    Kelda::ObjFile file = Kelda::ObjReader::ReadFile(in);
    CatmullClark::Options options;
    options.boundaryInterpolation = boundary;
    try {
        auto mesh = std::make_shared<Kelda::MeshX>(std::move(file.mesh));
        file.mesh = std::move(*CatmullClark::Subdivide(mesh, iterations, options));
    } catch (const std::bad_alloc&) {
        throw Kelda::ObjError(
            in, 0, "cannot subdivide: not enough memory for " + std::to_string(iterations) + " iterations");
    } catch (const std::logic_error& error) {
        throw Kelda::ObjError(in, 0, std::string("cannot subdivide: ") + error.what());
    }
    Kelda::ObjWriter::WriteFile(file, out);
    return 0;
}

int Info(const std::string& in) {
    Kelda::ObjFile file = Kelda::ObjReader::ReadFile(in);
    Kelda::MeshX& mesh = file.mesh;
    mesh.InitHelpers();
    std::printf("%s\n", in.c_str());
    std::printf("positions: %zu\n", mesh.positions.size());
    std::printf("vertices: %d\n", mesh.vertexCount());
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        std::printf("submesh %zu: %d faces\n", s, mesh.submeshes[s].faces.Count());
    }
    int64_t counts[6] = {};  // back, boundary, solid, seam0, seam1, seam at both ends
    for (Kelda::Edge e : mesh.IterAllEdges()) {
        ++counts[static_cast<int>(mesh.GetEdgeType(e)) + 2];
    }
    std::printf(
        "edges: %lld boundary, %lld solid, %lld seam0, %lld seam1, %lld seam at both ends, %lld back\n",
        static_cast<long long>(counts[1]), static_cast<long long>(counts[2]),
        static_cast<long long>(counts[3]), static_cast<long long>(counts[4]),
        static_cast<long long>(counts[5]), static_cast<long long>(counts[0]));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Catmull-Clark subdivision of Wavefront OBJ meshes", "kelda");
    app.require_subcommand(1);
    app.failure_message(CLI::FailureMessage::help);

    std::string in, out;
    int iterations = 1;
    const std::map<std::string, Boundary> rules = {{"normal", Boundary::normal},
                                                   {"fixCorners", Boundary::fixCorners},
                                                   {"fixBoundaries", Boundary::fixBoundaries}};

    CLI::App* subdivide = app.add_subcommand("subdivide", "Subdivide IN.obj and write the quads to OUT.obj");
    subdivide->add_option("IN.obj", in, "The mesh to read")->required();
    subdivide->add_option("OUT.obj", out, "Where to write the result")->required();
    // Each step makes four times as many faces; beyond eight even a cube no longer fits a 32-bit count.
    subdivide->add_option("--iterations,-n", iterations, "Subdivision steps (0 to 8)")
        ->default_val(1)
        ->check(CLI::Range(0, 8));
    std::string boundaryName = "normal";
    subdivide->add_option("--boundary,-b", boundaryName, "How open borders move")
        ->check(CLI::IsMember({"normal", "fixCorners", "fixBoundaries"}))
        ->default_str("normal");

    CLI::App* info = app.add_subcommand("info", "Print the counts and edge types of IN.obj");
    info->add_option("IN.obj", in, "The mesh to read")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    try {
        return subdivide->parsed() ? Subdivide(in, out, iterations, rules.at(boundaryName)) : Info(in);
    } catch (const Kelda::ObjError& error) {
        std::fprintf(stderr, "kelda: %s\n", error.what());
        return 1;
    }
}
