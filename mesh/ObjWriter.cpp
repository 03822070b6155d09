#include "mesh/ObjWriter.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include "mesh/ObjError.h"
#include "mesh/VertexContentMethods.h"

namespace Kelda {

namespace {

void Append(std::string& out, float value) {
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void Append(std::string& out, int64_t value) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

std::string ObjWriter::Format(const ObjFile& file) {
    const MeshX& mesh = file.mesh;
    const bool hasUV = VertexContentMethods::HasUV0(mesh.content);
    const bool hasNormal = VertexContentMethods::HasNormal(mesh.content);
    std::string out;
    out.reserve(mesh.positions.size() * 40 + mesh.posIndices.size() * 60);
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
    }
    if (hasUV) {
        for (const glm::vec2& t : mesh.uvs0) {
            out += "vt ";
            Append(out, t.x);
            out += ' ';
            Append(out, t.y);
            out += '\n';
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
        }
    }
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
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
        }
    }
    return out;
}

void ObjWriter::WriteFile(const ObjFile& file, const std::string& path) {
    std::string text = Format(file);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!out || std::fwrite(text.data(), 1, text.size(), out.get()) != text.size() ||
        std::fclose(out.release()) != 0) {
        throw ObjError(path, 0, "cannot be written");
    }
}

}  // namespace Kelda
