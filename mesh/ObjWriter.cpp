/*
 * Builds the OBJ text of a mesh, either whole in a string or piece by piece into a file.
 * FormatInPieces does the formatting for both and hands its buffer to a callback: Format's does
 * nothing, so the text gathers, while WriteFile's writes the buffer out and empties it. Positions,
 * texture coordinates and normals come before the faces, because ObjReader resolves indices only
 * against lines already read.
 */
#include "mesh/ObjWriter.h"

#include <charconv>
#include <cstdio>

#include "mesh/ObjError.h"
#include "mesh/VertexContentMethods.h"

namespace Kelda {

namespace {

// The shortest form of a float, such as "0.1" for 0.1f, fits in 32 characters with room to spare,
// so to_chars cannot run out.
void Append(std::string& out, float value) {
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The longest value, the most negative one, takes 20 characters.
void Append(std::string& out, int64_t value) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The OBJ text of `file`, handed to `flush` in pieces of about a megabyte (the last one at the end)
// so that a large mesh never needs its whole text in memory.
template <typename Flush>
void FormatInPieces(const ObjFile& file, std::string& out, Flush flush) {
    constexpr size_t piece = 1 << 20;
    const MeshX& mesh = file.mesh;
    const bool hasUV = VertexContentMethods::HasUV0(mesh.content);
    const bool hasNormal = VertexContentMethods::HasNormal(mesh.content);
    // Called only after whole lines, so no line is split between pieces.
    auto maybeFlush = [&] {
        if (out.size() >= piece) {
            flush(out);
        }
    };
    out += "# ";
    out += mesh.name;
    out += '\n';
    for (const std::string& line : file.libraries) {
        out += line;
        out += '\n';
    }
    for (const glm::vec3& p : mesh.positions) {
        out += "v ";
        Append(out, p.x);
        out += ' ';
        Append(out, p.y);
        out += ' ';
        Append(out, p.z);
        out += '\n';
        maybeFlush();
    }
    if (hasUV) {
        for (const glm::vec2& t : mesh.uvs0) {
            out += "vt ";
            Append(out, t.x);
            out += ' ';
            Append(out, t.y);
            out += '\n';
            maybeFlush();
        }
    }
    if (hasNormal) {
        for (const glm::vec3& n : mesh.normals) {
            out += "vn ";
            Append(out, n.x);
            out += ' ';
            Append(out, n.y);
            out += ' ';
            Append(out, n.z);
            out += '\n';
            maybeFlush();
        }
    }
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        // The headers may be fewer than the submeshes; a submesh past their end gets its faces
        // alone.
        if (s < file.submeshHeaders.size()) {
            for (const std::string& line : file.submeshHeaders[s]) {
                out += line;
                out += '\n';
            }
        }
        const FaceList& faces = mesh.submeshes[s].faces;
        for (int32_t f = 0; f < faces.Count(); ++f) {
            out += 'f';
            for (int32_t v : faces[f]) {
                int32_t p = mesh.posIndices[v];
                out += ' ';
                // OBJ counts from 1, and the vertex number serves as the texture index. Vertex 7
                // at position 2 gives "3/8/8" with normals per vertex, "3/8/3" with normals per
                // position, and "3//8" with normals per vertex but no texture.
                Append(out, int64_t{p} + 1);
                if (hasUV || hasNormal) {
                    out += '/';
                }
                if (hasUV) {
                    Append(out, int64_t{v} + 1);
                }
                if (hasNormal) {
                    out += '/';
                    Append(out, int64_t{mesh.normalPerPosition ? p : v} + 1);
                }
            }
            out += '\n';
            maybeFlush();
        }
    }
    // Hands over what is left, which may be nothing.
    flush(out);
}

}  // namespace

std::string ObjWriter::Format(const ObjFile& file) {
    std::string out;
    // A rough guess at the length; the string still grows if the text is longer.
    out.reserve(file.mesh.positions.size() * 40 + file.mesh.posIndices.size() * 60);
    FormatInPieces(file, out, [](std::string&) {});
    return out;
}

void ObjWriter::WriteFile(const ObjFile& file, const std::string& path) {
    // The text goes to a file beside the target that replaces it only once complete: a failure
    // halfway (a full disk, no memory) leaves no half-written mesh and keeps any older file whole.
    const std::string partial = path + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (out == nullptr) {
        throw ObjError(path, 0, "cannot be written");
    }
    bool complete = false;
    try {
        bool written = true;
        std::string buffer;
        FormatInPieces(file, buffer, [&](std::string& text) {
            // After one failed write the later ones are skipped, but the buffer is still emptied,
            // so it stays small.
            written = written && std::fwrite(text.data(), 1, text.size(), out) == text.size();
            text.clear();
        });
        complete = written;
    } catch (...) {
        // `out` is a bare pointer, so it must be closed here before the exception goes on.
        std::fclose(out);
        std::remove(partial.c_str());
        throw;
    }
    // fclose stands first so that it runs even after a failed write; it also writes out the last
    // buffered bytes and so can fail itself. The rename happens only when everything before it
    // succeeded.
    complete = std::fclose(out) == 0 && complete && std::rename(partial.c_str(), path.c_str()) == 0;
    if (!complete) {
        std::remove(partial.c_str());
        throw ObjError(path, 0, "cannot be written");
    }
}

}  // namespace Kelda
