#include "mesh/ObjWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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
    // Only a regular file is replaced, through a file beside it that takes its place once complete: a
    // failure halfway (a full disk, no memory) then leaves no half-written mesh and keeps any older file
    // whole. A link is followed to what it names. A device or FIFO is written through as any tool writes
    // to one; replacing it would put a plain file where the system expects its device.
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    const bool link = std::filesystem::is_symlink(path, error);
    if (type != std::filesystem::file_type::regular &&
        (link || type != std::filesystem::file_type::not_found)) {
        WriteThrough(file, path);
        return;
    }
    std::filesystem::path target = path;
    if (link) {
        target = std::filesystem::canonical(path, error);
        if (error) {
            throw ObjError(path, 0, "cannot be written (" + error.message() + ")");
        }
    }
    // A name of our own that no one else holds: a stale or planted OUT.partial is never written through.
    std::string partial = target.string() + ".partial-XXXXXX";
    const int fd = mkstemp(partial.data());
    if (fd < 0) {
        throw ObjError(path, 0, std::string("cannot be written (") + std::strerror(errno) + ")");
    }
    // the replaced file's permissions, or the usual ones of a new file
    struct stat old {};
    fchmod(fd, stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    std::FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        close(fd);
        std::remove(partial.c_str());
        throw ObjError(path, 0, "cannot be written");
    }
    std::string why;
    bool complete = false;
    try {
        complete = WriteAndClose(file, out, why);
    } catch (...) {
        std::remove(partial.c_str());
        throw;
    }
    complete = complete && std::rename(partial.c_str(), target.c_str()) == 0;
    if (!complete) {
        std::remove(partial.c_str());
        throw ObjError(path, 0, "cannot be written" + (why.empty() ? "" : " (" + why + ")"));
    }
}

void ObjWriter::WriteThrough(const ObjFile& file, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        throw ObjError(path, 0, std::string("cannot be written (") + std::strerror(errno) + ")");
    }
    std::string why;
    if (!WriteAndClose(file, out, why)) {
        throw ObjError(path, 0, "cannot be written" + (why.empty() ? "" : " (" + why + ")"));
    }
}

bool ObjWriter::WriteAndClose(const ObjFile& file, std::FILE* out, std::string& why) {
    bool complete = false;
    try {
        complete = WriteAll(file, out, why);
    } catch (...) {
        std::fclose(out);
        throw;
    }
    // a full disk often shows only when the last buffer goes out
    if (std::fclose(out) != 0 && why.empty()) {
        why = std::strerror(errno);
    }
    return complete && why.empty();
}

bool ObjWriter::WriteAll(const ObjFile& file, std::FILE* out, std::string& why) {
    bool written = true;
    std::string buffer;
    FormatInPieces(file, buffer, [&](std::string& text) {
        if (written && std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
            written = false;
            why = std::strerror(errno);
        }
        text.clear();
    });
    if (written && std::fflush(out) != 0) {
        written = false;
        why = std::strerror(errno);
    }
    return written;
}

}  // namespace Kelda
