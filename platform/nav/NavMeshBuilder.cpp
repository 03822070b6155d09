#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include "math/SimMath.h"

namespace {
// A grid bigger than this would eat memory for a level that no game of ours has: a mistake in the settings.
constexpr long maxCells = 4096L * 4096L;

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Ground triangles facing up or down within the slope limit are walkable: either winding counts, since
// level meshes come from many tools.
std::vector<unsigned char> GroundAreas(const NavBuildInput& in) {
    float limit = SimMath::Cos(glm::radians(in.agentMaxSlope));
    std::vector<unsigned char> areas(in.groundTriangles.size() / 3, RC_NULL_AREA);
    for (std::size_t t = 0; t < areas.size(); ++t) {
        glm::vec3 a = in.groundVertices[in.groundTriangles[3 * t]];
        glm::vec3 b = in.groundVertices[in.groundTriangles[3 * t + 1]];
        glm::vec3 c = in.groundVertices[in.groundTriangles[3 * t + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        float length = glm::length(n);
        if (length > 1e-12f && std::abs(n.y) / length >= limit)
            areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

bool SameInput(const NavBuildInput& a, const NavBuildInput& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight &&
           a.agentMaxClimb == b.agentMaxClimb && a.agentMaxSlope == b.agentMaxSlope &&
           a.cellSize == b.cellSize && a.groundTriangles == b.groundTriangles &&
           a.obstacleTriangles == b.obstacleTriangles && a.groundVertices == b.groundVertices &&
           a.obstacleVertices == b.obstacleVertices;
}

// The tiles of the last few builds with their inputs. Levels come back again and again over a run, and a
// build from the same input gives the same tile, byte for byte, so it is made once and copied after that.
class TileCache {
public:
    // A copy of the tile built from `input`, owned by the caller (Detour's allocator), or null if none is
    // kept.
    unsigned char* Find(const NavBuildInput& input, int& size) {
        std::lock_guard lock(_mutex);
        for (const Entry& entry : _entries) {
            if (SameInput(entry.input, input)) {
                size = static_cast<int>(entry.tile.size());
                auto* copy = static_cast<unsigned char*>(dtAlloc(entry.tile.size(), DT_ALLOC_PERM));
                if (copy)
                    std::memcpy(copy, entry.tile.data(), entry.tile.size());
                return copy;
            }
        }
        return nullptr;
    }

    void Keep(const NavBuildInput& input, const unsigned char* tile, int size) {
        std::lock_guard lock(_mutex);
        if (_entries.size() == kept)
            _entries.pop_front();
        _entries.push_back({input, std::vector<unsigned char>(tile, tile + size)});
    }

private:
    static constexpr std::size_t kept = 8;
    struct Entry {
        NavBuildInput input;
        std::vector<unsigned char> tile;
    };
    std::mutex _mutex;
    std::deque<Entry> _entries;
};

TileCache& Tiles() {
    static TileCache cache;
    return cache;
}

// A navigation mesh holding the one tile, which it takes over; null (and the tile freed) if it cannot.
dtNavMesh* MeshOf(unsigned char* tile, int size) {
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(tile, size, DT_TILE_FREE_DATA))) {
        dtFree(tile);
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    return mesh;
}

bool Rasterize(rcContext& ctx, const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles,
               const std::vector<unsigned char>& areas, rcHeightfield& hf, int climb) {
    if (triangles.empty())
        return true;
    return rcRasterizeTriangles(&ctx, &vertices[0].x, static_cast<int>(vertices.size()), triangles.data(),
                                areas.data(), static_cast<int>(triangles.size() / 3), hf, climb);
}

// The Recast and Detour build of one tile, allocated by Detour; null when the ground has no walkable area.
unsigned char* BuildTile(const NavBuildInput& in, int& size) {
    // bounds: the ground, with room above it for agents and the obstacles that stand in their way
    glm::vec3 low = in.groundVertices.front();
    glm::vec3 high = low;
    for (glm::vec3 v : in.groundVertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    float cs = in.cellSize;
    float ch = cs * 0.5f;
    low -= glm::vec3(2.0f * cs, 1.0f, 2.0f * cs);
    high += glm::vec3(2.0f * cs, in.agentHeight + 1.0f, 2.0f * cs);

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = in.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(in.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(in.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(in.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Regions under half a square unit are crumbs, under four square units are merged into neighbours.
    cfg.minRegionArea = static_cast<int>(0.5f / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(4.0f / (cs * cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;
    rcVcopy(cfg.bmin, &low.x);
    rcVcopy(cfg.bmax, &high.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<long>(cfg.width) * cfg.height > maxCells)
        throw std::invalid_argument("NavSurface::BuildNavMesh: the ground is too large for a cell size of " +
                                    std::to_string(cs));
    if (cfg.width <= 0 || cfg.height <= 0)
        return nullptr;

    rcContext ctx(false);

    // voxels of ground and obstacles
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    std::vector<unsigned char> groundAreas = GroundAreas(in);
    std::vector<unsigned char> obstacleAreas(in.obstacleTriangles.size() / 3, RC_NULL_AREA);
    // An obstacle's top merges with the ground it stands on; merged within a step's height, the ground's
    // walkable mark would win and a low obstacle would become a step to walk over.
    if (!Rasterize(ctx, in.groundVertices, in.groundTriangles, groundAreas, *solid, cfg.walkableClimb) ||
        !Rasterize(ctx, in.obstacleVertices, in.obstacleTriangles, obstacleAreas, *solid, 0))
        return nullptr;

    // what an agent can stand on: headroom, and clear of walls and drops by its radius (the erosion below
    // also keeps it from ledges, so the costly ledge filter would add nothing)
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return nullptr;
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact))
        return nullptr;

    // regions, outlines, polygons
    if (!rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;
    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return nullptr;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return nullptr;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return nullptr;
    if (polys->npolys == 0)
        return nullptr;
    // The default query filter passes only polygons with a flag set.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // the Detour tile
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return nullptr;
    return data;
}
}  // namespace

dtNavMesh* NavMeshBuilder::Build(const NavBuildInput& in) {
    if (in.groundTriangles.empty())
        return nullptr;
    int size = 0;
    if (unsigned char* kept = Tiles().Find(in, size))
        return MeshOf(kept, size);
    unsigned char* tile = BuildTile(in, size);
    if (!tile)
        return nullptr;
    Tiles().Keep(in, tile, size);
    return MeshOf(tile, size);
}
