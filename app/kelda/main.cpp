// kelda: Catmull-Clark subdivision of OBJ meshes from the command line.
//
//   kelda subdivide IN.obj OUT.obj [--iterations N] [--boundary normal|fixCorners|fixBoundaries]
//   kelda info IN.obj
//
// OUT.obj is replaced only when it is a regular file (or a link names one), and only once the result is
// whole; a device or FIFO is written through.
//
// Exit codes: 0 done, 1 a file could not be read, parsed, subdivided or written (a result beyond the
// float range included) or memory ran short, 2 wrong arguments. A subdivision whose estimated
// memory does not fit what the process may still take is refused before it starts.
#include <CLI/CLI.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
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

// Running out of memory anywhere (or a size no allocation can hold) ends the command with this.
class OutOfMemory : public std::runtime_error {
public:
    explicit OutOfMemory(const std::string& message) : std::runtime_error(message) {}
};

// One number from a "Name:   1234 kB" line of /proc/meminfo, in bytes, or -1.
double MemInfoBytes(const char* name) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen("/proc/meminfo", "r"), std::fclose);
    char line[256];
    const size_t length = std::strlen(name);
    while (file && std::fgets(line, sizeof line, file.get())) {
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            return std::strtod(line + length + 1, nullptr) * 1024.0;
        }
    }
    return -1.0;
}

// How many more bytes this process can take: what its address-space and data limits leave, and
// what the machine has free (memory the system can hand out, and free swap). Infinity when nothing
// can be read.
double AvailableBytes() {
    double available = std::numeric_limits<double>::infinity();
    long page = sysconf(_SC_PAGESIZE);
    long sizePages = 0, residentPages = 0, sharedPages = 0, textPages = 0, libPages = 0, dataPages = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> statm(std::fopen("/proc/self/statm", "r"), std::fclose);
    bool haveStatm = statm && std::fscanf(statm.get(), "%ld %ld %ld %ld %ld %ld", &sizePages, &residentPages,
                                          &sharedPages, &textPages, &libPages, &dataPages) == 6;
    for (auto [resource, usedPages] : {std::pair{RLIMIT_AS, sizePages}, std::pair{RLIMIT_DATA, dataPages}}) {
        rlimit limit{};
        if (haveStatm && page > 0 && getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            available = std::min(available, static_cast<double>(limit.rlim_cur) -
                                                static_cast<double>(usedPages) * static_cast<double>(page));
        }
    }
    const double free = MemInfoBytes("MemAvailable"), swap = MemInfoBytes("SwapFree");
    if (free >= 0.0) {
        available = std::min(available, free + std::max(swap, 0.0));
    }
    return std::max(available, 0.0);
}

std::string Megabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", std::ceil(bytes / 1e6));
    return text;
}

// The first value of `mesh` that is not finite, described, or "" when all are.
std::string FirstNonFinite(const Kelda::MeshX& mesh) {
    auto finite = [](auto v) {
        for (int i = 0; i < v.length(); ++i) {
            if (!std::isfinite(v[i])) {
                return false;
            }
        }
        return true;
    };
    auto describe = [](const char* what, size_t index, auto v) {
        std::string text = std::string(what) + " " + std::to_string(index + 1) + " is (";
        for (int i = 0; i < v.length(); ++i) {
            text += (i > 0 ? ", " : "") + std::to_string(v[i]);
        }
        return text + ")";
    };
    for (size_t p = 0; p < mesh.positions.size(); ++p) {
        if (!finite(mesh.positions[p])) {
            return describe("vertex", p, mesh.positions[p]);
        }
    }
    for (size_t n = 0; n < mesh.normals.size(); ++n) {
        if (!finite(mesh.normals[n])) {
            return describe("normal", n, mesh.normals[n]);
        }
    }
    for (size_t t = 0; t < mesh.uvs0.size(); ++t) {
        if (!finite(mesh.uvs0[t])) {
            return describe("texture coordinate", t, mesh.uvs0[t]);
        }
    }
    return "";
}

int Subdivide(const std::string& in, const std::string& out, int iterations, Boundary boundary) {
    Kelda::ObjFile file = Kelda::ObjReader::ReadFile(in);
    CatmullClark::Options options;
    options.boundaryInterpolation = boundary;
    const double needed = CatmullClark::EstimateBytes(file.mesh, iterations);
    const double available = AvailableBytes();
    if (needed > available) {
        throw OutOfMemory(in + ": not enough memory for " + std::to_string(iterations) +
                          " iterations: they need about " + Megabytes(needed) + ", " + Megabytes(available) +
                          " is available");
    }
    try {
        auto mesh = std::make_shared<Kelda::MeshX>(std::move(file.mesh));
        file.mesh = std::move(*CatmullClark::Subdivide(mesh, iterations, options));
    } catch (const std::bad_alloc&) {
        throw OutOfMemory(in + ": not enough memory for " + std::to_string(iterations) + " iterations");
    } catch (const std::length_error& error) {
        throw OutOfMemory(in + ": not enough memory for " + std::to_string(iterations) +
                          " iterations: " + error.what());
    } catch (const std::logic_error& error) {
        throw Kelda::ObjError(in, 0, std::string("cannot subdivide: ") + error.what());
    }
    // Values beyond the float range (points near it averaged) would be written as "inf" or "nan",
    // which no reader takes back; nothing is written then.
    if (std::string bad = FirstNonFinite(file.mesh); !bad.empty()) {
        throw Kelda::ObjError(in, 0, "cannot subdivide: the result leaves the float range: " + bad);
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
    } catch (const OutOfMemory& error) {
        std::fprintf(stderr, "kelda: %s\n", error.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kelda: %s: not enough memory\n", in.c_str());
    } catch (const std::length_error&) {
        std::fprintf(stderr, "kelda: %s: not enough memory\n", in.c_str());
    }
    return 1;
}
