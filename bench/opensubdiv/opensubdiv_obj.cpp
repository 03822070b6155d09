// A plain OpenSubdiv program to compare `kelda subdivide` with end to end: reads the positions and
// faces of an OBJ file, refines them uniformly one level (or as many as the third argument says)
// with Catmull-Clark, and writes the refined positions and quads as OBJ.
//
//   opensubdiv_obj IN.obj OUT.obj [LEVELS]
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>

namespace {

using namespace OpenSubdiv;

// The program loads the whole input, scans it line by line into flat arrays of points, face sizes
// and corner indices, and passes these to OpenSubdiv as the topology. Positions are then
// interpolated level by level, and the result is built as one string before the output is opened.
// Point has the two methods OpenSubdiv calls on an interpolated value: a target is cleared, then
// gathers weighted source points. A bad vertex or face ends the process through Fail, so no output
// is written for it.
struct Point {
    float x, y, z;
    void Clear() { x = y = z = 0.0f; }
    void AddWithWeight(const Point& p, float w) {
        x += w * p.x;
        y += w * p.y;
        z += w * p.z;
    }
};

[[noreturn]] void Fail(const std::string& file, size_t line, const char* what) {
    std::fprintf(stderr, "%s:%zu: %s\n", file.c_str(), line, what);
    std::exit(1);
}

// Counting the carriage return as space lets files with Windows line ends parse like the others.
// The result is end when nothing but space is left.
const char* SkipSpace(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) {
        ++p;
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: opensubdiv_obj IN.obj OUT.obj [LEVELS]\n");
        return 2;
    }
    const std::string in = argv[1];
    const int levels = argc > 3 ? std::atoi(argv[3]) : 1;

    std::ifstream file(in, std::ios::binary);
    if (!file) {
        Fail(in, 0, "cannot be read");
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<Point> points;
    std::vector<int> counts, indices;
    size_t lineNumber = 0;
    for (const char *p = text.data(), *end = text.data() + text.size(); p < end;) {
        const char* eol = p;
        while (eol < end && *eol != '\n') {
            ++eol;
        }
        ++lineNumber;
        const char* q = SkipSpace(p, eol);
        // The blank after the letter is required so that vn and vt lines are passed over. Anything
        // after the third coordinate is ignored.
        if (eol - q >= 2 && q[0] == 'v' && (q[1] == ' ' || q[1] == '\t')) {
            Point point;
            float* xyz[3] = {&point.x, &point.y, &point.z};
            q += 2;
            for (float* c : xyz) {
                q = SkipSpace(q, eol);
                auto [next, error] = std::from_chars(q, eol, *c);
                if (error != std::errc()) {
                    Fail(in, lineNumber, "bad vertex");
                }
                q = next;
            }
            points.push_back(point);
        } else if (eol - q >= 2 && q[0] == 'f' && (q[1] == ' ' || q[1] == '\t')) {
            int count = 0;
            q = SkipSpace(q + 2, eol);
            while (q < eol) {
                int index = 0;
                auto [next, error] = std::from_chars(q, eol, index);
                if (error != std::errc() || index == 0) {
                    Fail(in, lineNumber, "bad face");
                }
                // OBJ counts from 1, and negative indices count back from the latest vertex. With
                // 8 points read so far, both 8 and -1 become 7. The range check uses the points
                // read up to this line, so a face has to come after the vertices it names.
                index = index < 0 ? static_cast<int>(points.size()) + index : index - 1;
                if (index < 0 || index >= static_cast<int>(points.size())) {
                    Fail(in, lineNumber, "index out of range");
                }
                indices.push_back(index);
                ++count;
                // For a corner such as 7/2/5 the number parser stops at the first slash with 7,
                // and the loop below skips the rest up to the next blank.
                q = next;
                while (q < eol && *q != ' ' && *q != '\t') {
                    ++q;  // texture and normal indices are not used
                }
                q = SkipSpace(q, eol);
            }
            if (count < 3) {
                Fail(in, lineNumber, "face of fewer than three corners");
            }
            counts.push_back(count);
        }
        // On a last line without a newline eol equals end, so p lands one past it and the loop's p
        // < end test stops there.
        p = eol + 1;
    }

    Far::TopologyDescriptor descriptor;
    descriptor.numVertices = static_cast<int>(points.size());
    descriptor.numFaces = static_cast<int>(counts.size());
    // The descriptor holds plain pointers into counts and indices, so both vectors must stay alive
    // and unchanged until the refiner has been created.
    descriptor.numVertsPerFace = counts.data();
    descriptor.vertIndicesPerFace = indices.data();
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    Sdc::Options sdc;
    sdc.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
    Far::TopologyRefiner* refiner = Factory::Create(descriptor, Factory::Options(Sdc::SCHEME_CATMARK, sdc));
    refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(levels));
    Far::PrimvarRefiner primvars(*refiner);
    std::vector<Point> current = points, next;
    // Each level is interpolated from the one before it, so the buffers swap and current holds the
    // newest level. With levels at 0 the loop does not run, and current still holds the input
    // points that belong to level 0.
    for (int level = 1; level <= levels; ++level) {
        next.resize(refiner->GetLevel(level).GetNumVertices());
        // Interpolate takes its target by non-const reference, so the pointers need to be named
        // variables.
        Point* source = current.data();
        Point* target = next.data();
        primvars.Interpolate(level, source, target);
        current.swap(next);
    }

    std::string out;
    out.reserve(current.size() * 40);
    char buffer[64];
    for (const Point& point : current) {
        out += 'v';
        for (float c : {point.x, point.y, point.z}) {
            out += ' ';
            // The shortest text that reads back as the same float, or any int, fits easily in 64
            // bytes, so only the end pointer is used.
            out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, c).ptr);
        }
        out += '\n';
    }
    const Far::TopologyLevel& last = refiner->GetLevel(levels);
    for (int f = 0; f < last.GetNumFaces(); ++f) {
        out += 'f';
        for (int v : last.GetFaceVertices(f)) {
            out += ' ';
            out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v + 1).ptr);
        }
        out += '\n';
    }
    delete refiner;
    std::FILE* output = std::fopen(argv[2], "wb");
    // The close is part of the test because buffered data may fail to reach the disk only then.
    if (output == nullptr || std::fwrite(out.data(), 1, out.size(), output) != out.size() ||
        std::fclose(output) != 0) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
