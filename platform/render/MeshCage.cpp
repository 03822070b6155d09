#include "platform/render/MeshCage.h"

#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <utility>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetJson.h"

namespace {
// More than enough for a control shape; a bigger file is not one.
constexpr std::size_t maxPositions = 4096;
constexpr std::size_t maxFaces = 4096;
// A control shape is a few units across. Far beyond that the sums of smoothing leave the float range.
constexpr float maxCoordinate = 1e18f;

glm::vec3 ReadPosition(const AssetJson& node, const std::string& where) {
    if (!node.is_array() || node.size() != 3)
        throw AssetError(where + ": expected an array of 3 numbers");
    glm::vec3 p;
    for (int i = 0; i < 3; ++i) {
        if (!node[i].is_number())
            throw AssetError(where + ": expected an array of 3 numbers");
        p[i] = node[i].get<float>();
        if (!std::isfinite(p[i]))
            throw AssetError(where + ": the number does not fit a float");
        if (std::abs(p[i]) > maxCoordinate)
            throw AssetError(
                where + ": the coordinate is beyond 1e18, too far for smoothing to stay in the float range");
    }
    return p;
}

std::vector<int32_t> ReadFace(const AssetJson& node, std::size_t positionCount, const std::string& where) {
    if (!node.is_array() || node.size() < 3 || node.size() > 4)
        throw AssetError(where + ": expected a triangle or a quad (3 or 4 position indices)");
    std::vector<int32_t> corners;
    for (std::size_t i = 0; i < node.size(); ++i) {
        if (!node[i].is_number_integer() || node[i].get<std::int64_t>() < 0 ||
            node[i].get<std::int64_t>() >= static_cast<std::int64_t>(positionCount))
            throw AssetError(where + "/" + std::to_string(i) + ": expected a position index below " +
                             std::to_string(positionCount));
        corners.push_back(node[i].get<int32_t>());
    }
    return corners;
}

// Twice the face's area, by Newell's sum, in doubles so that a tiny face is not taken for none.
float FaceArea(const std::vector<glm::vec3>& positions, const std::vector<int32_t>& face) {
    glm::dvec3 sum(0.0);
    for (std::size_t i = 0; i < face.size(); ++i)
        sum += glm::cross(glm::dvec3(positions[face[i]]), glm::dvec3(positions[face[(i + 1) % face.size()]]));
    return static_cast<float>(glm::length(sum));
}

// The face's normal by Newell's sum (along the cross product of its first two edges), which also serves
// a quad that is not quite flat.
glm::vec3 FaceNormal(const std::vector<glm::vec3>& positions, const std::vector<int32_t>& face) {
    // Sums the cross product of each pair of neighbouring corners, the last one wrapping to the
    // first. For (0,0,0), (1,0,0), (0,1,0) the middle pair gives (0,0,1) and the others zero.
    glm::vec3 sum(0.0f);
    for (std::size_t i = 0; i < face.size(); ++i) {
        glm::vec3 a = positions[face[i]];
        glm::vec3 b = positions[face[(i + 1) % face.size()]];
        sum += glm::cross(a, b);
    }
    float length = glm::length(sum);
    // Corners that enclose no area, such as a triangle with a repeated index, sum to about zero;
    // up stands in, since dividing by a zero length would give NaN.
    return length > 1e-12f ? sum / length : glm::vec3(0.0f, 1.0f, 0.0f);
}
}  // namespace

std::shared_ptr<MeshCage> MeshCage::LoadFile(const std::filesystem::path& file, const std::string& path,
                                             AssetStore&) {
    std::string name = path + extension;
    AssetJson json = ReadAssetJsonObject(file, name);
    if (!json.contains("positions") || !json["positions"].is_array() || json["positions"].empty())
        throw AssetError(name + ": /positions: expected a list of positions");
    if (!json.contains("faces") || !json["faces"].is_array() || json["faces"].empty())
        throw AssetError(name + ": /faces: expected a list of faces");
    if (json["positions"].size() > maxPositions || json["faces"].size() > maxFaces)
        throw AssetError(name + ": more than " + std::to_string(maxPositions) + " positions or " +
                         std::to_string(maxFaces) + " faces");

    std::vector<glm::vec3> positions;
    for (std::size_t i = 0; i < json["positions"].size(); ++i)
        positions.push_back(ReadPosition(json["positions"][i], name + ": /positions/" + std::to_string(i)));

    // Smoothing takes the cage as a closed or open surface where each edge joins at most two faces that
    // agree on their winding, and where no edge starts and ends on one point. Positions of equal value
    // are one point to it, whatever their index.
    std::map<std::array<float, 3>, int32_t> pointOfValue;
    std::vector<int32_t> point(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        point[i] = pointOfValue
                       .emplace(std::array<float, 3>{positions[i].x, positions[i].y, positions[i].z},
                                static_cast<int32_t>(i))
                       .first->second;
    std::map<std::pair<int32_t, int32_t>, std::size_t> edgeOwner;  // each directed edge, by its first face
    std::vector<std::vector<int32_t>> faces;
    for (std::size_t f = 0; f < json["faces"].size(); ++f) {
        std::string where = name + ": /faces/" + std::to_string(f);
        auto face = ReadFace(json["faces"][f], positions.size(), where);
        for (std::size_t i = 0; i < face.size(); ++i) {
            for (std::size_t j = i + 1; j < face.size(); ++j) {
                if (point[face[i]] == point[face[j]])
                    throw AssetError(where + ": corners " + std::to_string(i) + " and " + std::to_string(j) +
                                     " are one point (a degenerate face)");
            }
        }
        if (FaceArea(positions, face) <= 0.0f)
            throw AssetError(where + ": the face has no area (a degenerate face)");
        for (std::size_t i = 0; i < face.size(); ++i) {
            std::pair<int32_t, int32_t> edge{point[face[i]], point[face[(i + 1) % face.size()]]};
            auto [owner, fresh] = edgeOwner.emplace(edge, f);
            if (!fresh)
                throw AssetError(where + ": its edge from position " + std::to_string(face[i]) + " to " +
                                 std::to_string(face[(i + 1) % face.size()]) +
                                 " already runs the same way in face " + std::to_string(owner->second) +
                                 ": more than two faces meet there, or two faces wind against each other");
        }
        faces.push_back(std::move(face));
    }

    // every face gets corners of its own, so the unsmoothed cage shows flat faces
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<int32_t> triangles;
    for (const std::vector<int32_t>& face : faces) {
        glm::vec3 normal = FaceNormal(positions, face);
        auto first = static_cast<int32_t>(vertices.size());
        for (int32_t corner : face) {
            vertices.push_back(positions[corner]);
            normals.push_back(normal);
        }
        triangles.insert(triangles.end(), {first, first + 1, first + 2});
        if (face.size() == 4)
            triangles.insert(triangles.end(), {first, first + 2, first + 3});
    }
    auto cage = std::make_shared<MeshCage>();
    cage->mesh = std::make_shared<Mesh>();
    cage->mesh->name = path;
    cage->mesh->SetVertices(std::move(vertices));
    cage->mesh->SetNormals(std::move(normals));
    cage->mesh->SetSubmeshCount(1);
    cage->mesh->SetTriangles(std::move(triangles), 0);
    return cage;
}
