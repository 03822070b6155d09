/*
 * Turns OBJ text into an ObjFile in one pass over its lines. Parser cuts the text into lines and
 * hands each to Statement, which fills the position, texture and normal lists or passes a face on.
 * Face corners are resolved at once against what has been defined so far, then VertexOf maps each
 * index triple to a vertex number, so equal corners share a vertex. Finish runs after the last
 * line and moves the collected arrays into the mesh. The first malformed line throws ObjError, and
 * no partial result is returned.
 */
#include "mesh/ObjReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <unordered_map>

#include "mesh/ObjError.h"

namespace Kelda {

namespace {

// Indices are int32_t, so no list may outgrow what one can number.
constexpr int32_t maxCount = std::numeric_limits<int32_t>::max();
// The number of vertices a position keeps in its chain before they move to a hash table.
constexpr int32_t crowded = 16;

// A corner's position, texture and normal index (-1 for none).
struct Triple {
    int32_t position, texture, normal;
    friend bool operator==(const Triple&, const Triple&) = default;
};

struct TripleHash {
    size_t operator()(const Triple& t) const {
        // The casts to uint32_t come before the widening, so a texture of -1 fills just the low 32
        // bits instead of covering the position with sign bits.
        uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(t.position)) << 32 |
                      static_cast<uint32_t>(t.texture)) *
                     0x9E3779B97F4A7C15ull;
        // Multiplication carries bits upwards only, so the shifts fold the high half back into the
        // low bits.
        h ^= (h >> 29) + static_cast<uint32_t>(t.normal) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

// The statements of the format that carry nothing a MeshX holds.
bool IsIgnored(std::string_view keyword) {
    // A keyword found neither here nor in Statement stops the read with an error.
    static constexpr std::string_view ignored[] = {
        "l",     "p",     "vp",       "cstype",   "deg",    "bmat",       "step",      "curv",
        "curv2", "surf",  "parm",     "trim",     "hole",   "scrv",       "sp",        "end",
        "con",   "mg",    "lod",      "usemap",   "maplib", "shadow_obj", "trace_obj", "ctech",
        "stech", "bevel", "c_interp", "d_interp", "call",   "csh"};
    for (std::string_view name : ignored) {
        if (keyword == name) {
            return true;
        }
    }
    return false;
}

// Reads one text. It keeps a view of the text and a reference to the file name, so both must
// outlive it, and Run can be called only once, as Finish moves the collected data out.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : _text(text), _file(file) {}

    ObjFile Run() {
        // The first submesh exists before any statement, so back() is valid throughout, and
        // submeshHeaders and _faces grow in step from here. A text without faces yields one empty
        // submesh.
        _result.submeshHeaders.emplace_back();
        _faces.emplace_back();
        size_t start = 0;
        while (start < _text.size()) {
            size_t end = _text.find('\n', start);
            // A last line without a newline ends where the text does; `start` then becomes size()
            // + 1 and the loop stops.
            if (end == std::string_view::npos) {
                end = _text.size();
            }
            ++_line;
            Statement(_text.substr(start, end - start));
            start = end + 1;
        }
        return Finish();
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { throw ObjError(_file, _line, message); }

    // Counting '\r' as a space lets lines ending in "\r\n" read like those ending in "\n".
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

    // The next word of `rest`, which loses it and the spaces before it.
    static std::string_view Word(std::string_view& rest) {
        size_t begin = 0;
        while (begin < rest.size() && IsSpace(rest[begin])) {
            ++begin;
        }
        size_t end = begin;
        while (end < rest.size() && !IsSpace(rest[end])) {
            ++end;
        }
        // An empty word means that nothing is left on the line, which is how the callers' loops
        // end.
        std::string_view word = rest.substr(begin, end - begin);
        rest.remove_prefix(end);
        return word;
    }

    // Makes a word fit for a message: bytes outside printable ASCII become '?', and whatever
    // follows the first 40 characters becomes "...".
    static std::string Printable(std::string_view word) {
        std::string text;
        for (char c : word.substr(0, 40)) {
            text += c >= 32 && c < 127 ? c : '?';
        }
        return word.size() > 40 ? text + "..." : text;
    }

    float Number(std::string_view word) const {
        std::string_view digits = word;
        // std::from_chars takes no leading '+', so it is dropped first.
        if (!digits.empty() && digits[0] == '+') {
            digits.remove_prefix(1);
        }
        float value = 0.0f;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Comparing `end` refuses trailing characters: "1.5x" stops at the 'x' and fails.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
            Fail("expected a number, found '" + Printable(word) + "'");
        }
        // from_chars accepts "inf" and "nan", which are stopped here.
        if (!std::isfinite(value)) {
            Fail("expected a finite number, found '" + Printable(word) + "'");
        }
        return value;
    }

    // Reads between `least` and `most` numbers, all that remain on the line.
    int Numbers(std::string_view rest, float* values, int least, int most, const char* what) const {
        int count = 0;
        for (std::string_view word = Word(rest); !word.empty(); word = Word(rest)) {
            if (count == most) {
                Fail(std::string("too many values for ") + what);
            }
            float value = Number(word);
            // Values past the third are checked but not stored, as the callers' arrays hold three:
            // "v 1 2 3 0.5 0.5 0.5" keeps 1 2 3.
            if (count < 3) {
                values[count] = value;
            }
            ++count;
        }
        if (count < least) {
            Fail(std::string("too few values for ") + what);
        }
        return count;
    }

    void Statement(std::string_view line) {
        std::string_view rest = line;
        std::string_view keyword = Word(rest);
        if (keyword.empty() || keyword[0] == '#') {
            return;
        }
        if (keyword == "v") {
            float p[3];
            Numbers(rest, p, 3, 7, "a position");  // x y z, then an optional w or a colour
            Count(_positions.size(), "positions");
            _positions.emplace_back(p[0], p[1], p[2]);
            // Keeps _firstVertexAt as long as _positions; -1 means that no corner has used this
            // position yet.
            _firstVertexAt.push_back(-1);
        } else if (keyword == "vt") {
            // Zeroed because one value is enough: "vt 0.5" gives (0.5, 0). A third value is read
            // but not kept.
            float t[3] = {0.0f, 0.0f, 0.0f};
            Numbers(rest, t, 1, 3, "texture coordinates");
            Count(_texcoords.size(), "texture coordinates");
            _texcoords.emplace_back(t[0], t[1]);
        } else if (keyword == "vn") {
            float n[3];
            Numbers(rest, n, 3, 3, "a normal");
            Count(_normals.size(), "normals");
            _normals.emplace_back(n[0], n[1], n[2]);
        } else if (keyword == "f") {
            FaceStatement(rest);
        } else if (keyword == "g" || keyword == "usemtl") {
            // A submesh opens only once the current one has faces, so statements in a row share
            // one: "g a", "usemtl b", faces, "usemtl c" gives two submeshes, the first headed by
            // both "g a" and "usemtl b".
            if (_faces.back().Count() > 0) {
                _result.submeshHeaders.emplace_back();
                _faces.emplace_back();
            }
            _result.submeshHeaders.back().emplace_back(Trimmed(line));
        } else if (keyword == "o" || keyword == "s") {
            // The first object name that is not empty becomes the mesh's name.
            if (keyword == "o" && _name.empty()) {
                _name = Trimmed(rest);
            }
            // These two open no submesh, so after faces they are not kept: a header stands before
            // all the faces of its submesh.
            if (_faces.back().Count() == 0) {
                _result.submeshHeaders.back().emplace_back(Trimmed(line));
            }
        } else if (keyword == "mtllib") {
            _result.libraries.emplace_back(Trimmed(line));
        } else if (!IsIgnored(keyword)) {
            Fail("unknown statement '" + Printable(keyword) + "'");
        }
    }

    static std::string Trimmed(std::string_view text) {
        while (!text.empty() && IsSpace(text.front())) {
            text.remove_prefix(1);
        }
        while (!text.empty() && IsSpace(text.back())) {
            text.remove_suffix(1);
        }
        return std::string(text);
    }

    // For a list, `count` is its size before one element is appended, so the largest index ever
    // given out is maxCount - 1.
    void Count(size_t count, const char* what) const {
        if (count >= static_cast<size_t>(maxCount)) {
            Fail(std::string("too many ") + what);
        }
    }

    // Resolves a 1-based or negative (counted back from the last) index into `count` elements.
    int32_t Index(std::string_view digits, size_t count, const char* what) const {
        int64_t index = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
            Fail(std::string("expected a ") + what + " index, found '" + Printable(digits) + "'");
        }
        auto size = static_cast<int64_t>(count);
        // With 8 elements defined, 1 resolves to 0, 8 to 7, -1 to 7 and -8 to 0, while 0, 9 and -9
        // fail. In int64_t neither the subtraction nor the sum can overflow.
        int64_t resolved = index > 0 ? index - 1 : size + index;
        if (index == 0 || resolved < 0 || resolved >= size) {
            Fail(std::string(what) + " index " + std::to_string(index) + " out of range (" +
                 std::to_string(count) + " defined so far)");
        }
        return static_cast<int32_t>(resolved);
    }

    void FaceStatement(std::string_view rest) {
        // Reused from face to face to spare allocations.
        _corners.clear();
        for (std::string_view word = Word(rest); !word.empty(); word = Word(rest)) {
            // A corner is p, p/t, p//n or p/t/n. In "5//7" the tail is "/7", so `second` is 0, the
            // texture is empty and the normal is 7. "5/" has no second slash and fails.
            size_t slash = word.find('/');
            int32_t p = Index(word.substr(0, slash), _positions.size(), "position");
            int32_t t = -1, n = -1;
            if (slash != std::string_view::npos) {
                std::string_view tail = word.substr(slash + 1);
                size_t second = tail.find('/');
                std::string_view texture = tail.substr(0, second);
                if (!texture.empty()) {
                    t = Index(texture, _texcoords.size(), "texture");
                } else if (second == std::string_view::npos) {
                    Fail("corner '" + Printable(word) + "' has an empty texture index");
                }
                if (second != std::string_view::npos) {
                    // A second slash demands a normal: "5/2/" passes an empty string, which Index
                    // refuses.
                    n = Index(tail.substr(second + 1), _normals.size(), "normal");
                }
            }
            _corners.push_back(VertexOf(p, t, n));
        }
        if (_corners.size() < 3) {
            Fail("a face needs at least three corners, this one has " + std::to_string(_corners.size()));
        }
        // The limit holds for the corners of all submeshes together, this face's included.
        Count(static_cast<size_t>(_cornerCount) + _corners.size(), "face corners");
        _cornerCount += static_cast<int64_t>(_corners.size());
        _faces.back().Add(_corners);
    }

    // The vertex of the corner triple, made when the triple is new. A position's vertices are
    // searched along its chain while they are few; a position that gathers many (the hub of a fan
    // with a texture seam on every face) has them in a hash table, so that no lookup costs more
    // than a few steps.
    int32_t VertexOf(int32_t p, int32_t t, int32_t n) {
        int32_t steps = 0;
        // Walks from the newest vertex to older ones and gives up after 16 steps.
        for (int32_t v = _firstVertexAt[p]; v >= 0 && steps < crowded; v = _nextAtPosition[v], ++steps) {
            if (_vertexTexture[v] == t && _vertexNormal[v] == n) {
                return v;
            }
        }
        const Triple triple{p, t, n};
        // Sixteen steps mean that the position has at least 16 vertices, all of them in the table,
        // so a miss there proves the triple new.
        if (steps == crowded) {
            if (auto found = _crowdedVertices.find(triple); found != _crowdedVertices.end()) {
                return found->second;
            }
        }
        Count(_vertexPosition.size(), "vertices");
        auto v = static_cast<int32_t>(_vertexPosition.size());
        _vertexPosition.push_back(p);
        _vertexTexture.push_back(t);
        _vertexNormal.push_back(n);
        // The old head must be linked before it is replaced, or the chain would lose the earlier
        // vertices.
        _nextAtPosition.push_back(_firstVertexAt[p]);
        _firstVertexAt[p] = v;
        _anyTexture |= t >= 0;
        _anyNormal |= n >= 0;
        // With 15 vertices in the chain the walk ends at 15 steps; the new one is the 16th, and
        // the whole chain is copied into the table. From the 17th on, each goes in as it is made,
        // so the table stays complete.
        if (steps == crowded) {
            _crowdedVertices.emplace(triple, v);
        } else if (steps == crowded - 1) {
            // the position just became crowded: its whole chain goes into the table
            for (int32_t w = v; w >= 0; w = _nextAtPosition[w]) {
                _crowdedVertices.emplace(Triple{p, _vertexTexture[w], _vertexNormal[w]}, w);
            }
        }
        return v;
    }

    ObjFile Finish() {
        MeshX& mesh = _result.mesh;
        mesh.content = VertexContent::pos;
        // Normals and texture coordinates enter the mesh only if some corner used them; "vn" and
        // "vt" lines that no face refers to leave no trace.
        if (_anyNormal) {
            mesh.content |= VertexContent::normal;
        }
        if (_anyTexture) {
            mesh.content |= VertexContent::uv0;
        }
        mesh.StartBuilding();
        mesh.positions = std::move(_positions);
        mesh.posIndices = std::move(_vertexPosition);
        if (_anyNormal) {
            // The file indexes normals on their own, but the mesh holds one per vertex, so they
            // are copied out by vertex number.
            mesh.normals.resize(mesh.posIndices.size());
            for (size_t v = 0; v < mesh.normals.size(); ++v) {
                mesh.normals[v] = _vertexNormal[v] >= 0 ? _normals[_vertexNormal[v]] : glm::vec3(0.0f);
            }
        }
        if (_anyTexture) {
            mesh.uvs0.resize(mesh.posIndices.size());
            for (size_t v = 0; v < mesh.uvs0.size(); ++v) {
                mesh.uvs0[v] = _vertexTexture[v] >= 0 ? _texcoords[_vertexTexture[v]] : glm::vec2(0.0f);
            }
        }
        mesh.FinishBuilding();
        // The order matches submeshHeaders, so an index means the same submesh in both.
        for (FaceList& faces : _faces) {
            mesh.submeshes.push_back({std::move(faces)});
        }
        // Without an object name, "models/chair.obj" gives "chair".
        mesh.name = _name.empty() ? std::filesystem::path(_file).stem().string() : _name;
        // _result is a member, so a plain return would copy it.
        return std::move(_result);
    }

    std::string_view _text;
    const std::string& _file;
    size_t _line = 0;
    std::vector<glm::vec3> _positions;
    std::vector<glm::vec2> _texcoords;
    std::vector<glm::vec3> _normals;
    std::vector<int32_t> _firstVertexAt;  // per position, its newest vertex, each linking to the one before
    // Per vertex, the next older vertex at the same position, -1 at the end of the chain.
    std::vector<int32_t> _nextAtPosition;
    std::unordered_map<Triple, int32_t, TripleHash> _crowdedVertices;  // the vertices of crowded positions
    std::vector<int32_t> _vertexPosition;
    std::vector<int32_t> _vertexTexture;  // -1 for none
    std::vector<int32_t> _vertexNormal;   // -1 for none
    bool _anyTexture = false;
    bool _anyNormal = false;
    std::vector<int32_t> _corners;
    int64_t _cornerCount = 0;
    std::vector<FaceList> _faces;
    std::string _name;
    ObjFile _result;
};

}  // namespace

ObjFile ObjReader::ReadFile(const std::string& path) {
    // The error_code form does not throw for a missing path; fopen then reports it.
    std::error_code error;
    // On some platforms fopen opens a directory and only reading it fails, so it is refused here
    // with a clear message.
    if (std::filesystem::is_directory(path, error)) {
        throw ObjError(path, 0, "cannot be read: it is a directory");
    }
    // Closes the file on every way out, also when growing `text` throws.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        throw ObjError(path, 0, std::string("cannot be read: ") + std::strerror(errno));
    }
    std::string text;
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error; without this check a partly read file would
    // be parsed as if whole.
    if (std::ferror(file.get())) {
        throw ObjError(path, 0, "cannot be read");
    }
    return Parse(text, path);
}

ObjFile ObjReader::Parse(std::string_view text, const std::string& file) {
    // The Parser lives only for this call, so the text and name it refers to outlast it.
    return Parser(text, file).Run();
}

}  // namespace Kelda
