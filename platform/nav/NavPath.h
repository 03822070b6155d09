#pragma once

#include <glm/glm.hpp>
#include <vector>

// How far a path gets: to the point itself, only as near as the surface allows, or nowhere.
enum class NavPathStatus { Complete, Partial, Invalid };

// A path over a navigation surface: its status and the corners an agent walks through, start and end
// included (empty when the path is invalid).
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners;

    bool complete() const { return status == NavPathStatus::Complete; }
};
