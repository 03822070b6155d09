#pragma once

// The Detour side of NavSurface, shared by its source files and NavAgent's, and by nothing else.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/nav/NavAgent.h"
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

    // The longest path an agent follows; its crowd corridor holds one more.
    static constexpr int maxPath = 255;

    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    int crowdCapacity = 0;
    dtQueryFilter filter;
    float halfExtents[3] = {2.0f, 1.8f, 2.0f};
    float builtRadius = 0.35f;  // the settings the mesh was built with
    float builtHeight = 1.8f;
    float builtCellSize = 0.2f;
    std::vector<Member> members;

    // The nearest polygon to `point` and the point on it; 0 when there is none within the extents.
    dtPolyRef Nearest(glm::vec3 point, glm::vec3& onSurface) const;
    // A fresh crowd for the current mesh with the members put back where their objects stand, each keeping
    // its velocity and destination.
    void ResetCrowd(const std::vector<glm::vec3>& velocities);
    // Puts a member into the crowd at its object's position.
    bool Enter(Member& member, glm::vec3 velocity);
    // Gives a member in the crowd a path to its agent's destination, or stops it when there is none.
    void Head(Member& member);
    // The distance left along a crowd agent's path.
    float Remaining(const dtCrowdAgent& agent) const;
    Member* Find(const NavAgent& agent);
    const Member* Find(const NavAgent& agent) const;
};

inline glm::vec3 FromDetour(const float* v) {
    return glm::vec3(v[0], v[1], v[2]);
}
