#pragma once

// The Detour side of NavSurface, shared by its source files and NavAgent's, and by nothing else.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"
#include "platform/scene/Ref.h"

struct NavSurface::Impl {
    struct MeshFree {
        void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    };
    struct QueryFree {
        void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    };
    struct CrowdFree {
        void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
    };

    // One agent on the surface, in the crowd (index >= 0) or waiting to join it.
    struct Member {
        Ref<NavAgent> agent;
        int index = -1;
        glm::vec3 written{0.0f};  // where the surface last put the agent's object
        bool stopped = false;     // the stop the crowd has been told about
        bool holding = false;     // within its stopping distance, standing
    };

    // A body the agents keep clear of, stood in the crowd as an agent that never steers itself.
    struct Obstacle {
        Ref<NavObstacle> obstacle;
        int index = -1;        // its stand-in in the crowd, or -1 while it has none
        glm::vec3 last{0.0f};  // where its object stood at the last frame
        glm::vec3 at{0.0f};    // where its object stands in this frame
        bool present = false;  // on the surface in this frame
    };

    // The longest path an agent follows; its crowd corridor holds one more.
    static constexpr int maxPath = 255;

    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    int crowdCapacity = 0;
    dtQueryFilter filter;
    float halfExtents[3] = {2.0f, 1.8f, 2.0f};
    float columnExtents[3] = {0.01f, 1.8f, 0.01f};  // the column over and under a point
    float builtRadius = 0.35f;                      // the settings the mesh was built with
    float builtHeight = 1.8f;
    float builtCellSize = 0.2f;
    float builtClimb = 0.4f;
    std::vector<Member> members;
    std::vector<Obstacle> obstacles;

    // The last nearest-polygon answers for this mesh: within a frame the same standing points (the
    // characters' positions) are asked about again and again, and the answer never changes until the next
    // build, which empties this.
    struct NearestAnswer {
        glm::vec3 point;
        dtPolyRef ref;
        glm::vec3 onSurface;
    };
    static constexpr std::size_t nearestKept = 32;
    mutable std::vector<NearestAnswer> nearestAnswers;
    mutable std::size_t nearestNext = 0;

    // The nearest polygon to `point` and the point on it; 0 when there is none within the extents.
    dtPolyRef Nearest(glm::vec3 point, glm::vec3& onSurface) const;
    // Detour's nearest polygon within `extents` of `point`, and whether the point lies over it.
    dtPolyRef NearestWithin(glm::vec3 point, const float* extents, glm::vec3& onSurface, bool& over) const;
    // The polygons from the one nearest a start to the one nearest an end, and the points on those two.
    struct Route {
        dtPolyRef polys[maxPath];
        int count = 0;
        glm::vec3 start{0.0f};
        glm::vec3 end{0.0f};
        bool reachesEnd = false;  // the last polygon is the end's
    };
    // False when either point has no polygon near it, or the search fails.
    bool FindRoute(glm::vec3 from, glm::vec3 to, Route& route) const;
    // Whether the route ends at `to` itself.
    bool Reaches(const Route& route, glm::vec3 to) const;
    // NavSurface::CanReach.
    bool CanReach(glm::vec3 from, glm::vec3 to) const;

    // For each polygon of the mesh's one tile, the first polygon of the island it belongs to, linked
    // through polygons the filter lets pass, or -1 for one it stops: a path search from one polygon ends at
    // another exactly when they share an island. Empty for a tile with more polygons than a path may hold,
    // where a search could stop short; then the search is made.
    std::vector<int> islands;
    void FindIslands();
    // A fresh crowd for the current mesh with the members put back where their objects stand, each keeping
    // its velocity and destination.
    void ResetCrowd(const std::vector<glm::vec3>& velocities);
    // Puts a member into the crowd at its object's position.
    bool Enter(Member& member, glm::vec3 velocity);
    // Gives a member in the crowd a path to its agent's destination, or stops it when there is none.
    void Head(Member& member);
    // The distance left along a crowd agent's path.
    float Remaining(const dtCrowdAgent& agent) const;
    // Puts every obstacle's stand-in where its object stands, moving as it moved since the last frame.
    void PlaceObstacles(float dt);
    // Takes a member that has just moved back out of any obstacle it stepped into.
    void KeepClear(Member& member);
    // The crowd is full: a bigger one takes everyone back where their objects stand.
    void Grow();
    Member* Find(const NavAgent& agent);
    const Member* Find(const NavAgent& agent) const;
};

inline glm::vec3 FromDetour(const float* v) {
    return glm::vec3(v[0], v[1], v[2]);
}
