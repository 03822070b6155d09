#pragma once

#include <glm/glm.hpp>
#include <vector>

class dtNavMesh;

// What a navigation build is made from: world-space triangles of the ground and of the obstacles, and the
// size and reach of the agents it is for.
struct NavBuildInput {
    std::vector<glm::vec3> groundVertices;
    std::vector<int> groundTriangles;  // three indices per triangle
    std::vector<glm::vec3> obstacleVertices;
    std::vector<int> obstacleTriangles;
    float agentRadius = 0.35f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
};

// Turns ground and obstacles into a Detour navigation mesh of one tile with Recast.
class NavMeshBuilder {
public:
    // The mesh, owned by the caller (free it with dtFreeNavMesh), or null when the ground has no walkable
    // area. Throws std::invalid_argument when the ground is too large for the cell size.
    static dtNavMesh* Build(const NavBuildInput& input);
};
