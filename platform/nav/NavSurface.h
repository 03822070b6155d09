#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "platform/nav/NavPath.h"
#include "platform/scene/Component.h"

class NavAgent;
template <class T>
class FieldTable;

// The ground that NavAgents walk on, built from the scene's colliders when asked (never on its own):
//   - walkable ground: static solid colliders on objects tagged "Platform" or in this object's subtree
//     (this object included);
//   - obstacles: every other static solid collider in the scene; its whole volume, top included, is cut
//     out of the ground (walls, blocks, props placed in the level);
//   - ignored: triggers, disabled colliders, and colliders that move with a RigidBody or sit on an
//     agent's object (characters, ragdolls, a dropped bomb).
// The surface keeps agentRadius clear of obstacles and drops, needs agentHeight of headroom, climbs steps
// of agentMaxClimb and slopes up to agentMaxSlope. Ground without area builds an empty surface, on which
// no path is ever complete. Agents on the surface avoid each other and the bodies marked NavObstacle, and
// never step into such a body; the surface moves them every frame.
class NavSurface : public Component {
public:
    NavSurface();
    ~NavSurface() override;

    float agentRadius = 0.35f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;        // horizontal grid of the build: finer is truer to the geometry and slower

    // Builds the surface from the colliders as they stand now; returns when it is built. Agents already on
    // the surface stay on it and keep their destinations. Throws std::invalid_argument for a setting or a
    // collider that is not finite, or a surface too large for its cell size.
    void BuildNavMesh();
    // Rebuilds so that moved scenery counts, keeping every agent's destination; the same as BuildNavMesh.
    void UpdateInPlace();
    // Counts the builds, so callers can keep answers that stay valid until the next one.
    int version() const { return _version; }
    // True until the first build, and after a build that found no walkable area.
    bool isEmpty() const;

    // The path from `from` to `to`; complete only when `to` itself is reached, not merely the nearest spot.
    // Throws std::invalid_argument for a non-finite point.
    NavPath CalculatePath(glm::vec3 from, glm::vec3 to) const;
    // Whether that path would be complete, without working out its corners.
    bool CanReach(glm::vec3 from, glm::vec3 to) const;
    // The nearest point of the surface within two units sideways and agentHeight up or down, if any.
    // Throws std::invalid_argument for a non-finite point.
    std::optional<glm::vec3> NearestPoint(glm::vec3 point) const;
    // Of the built, active surfaces in `scene`, the one whose nearest point is nearest to `at`; null if none
    // reaches it.
    static NavSurface* Under(Scene& scene, glm::vec3 at);

    void OnFrame() override;
    void OnDestroyed() override;
    static void Describe(FieldTable<NavSurface>& t);

    struct Impl;

private:
    friend class NavAgent;
    friend class NavObstacle;

    std::unique_ptr<Impl> _impl;
    int _version = 0;
};
