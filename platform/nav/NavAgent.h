#pragma once

#include <glm/glm.hpp>

#include "platform/nav/NavPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class NavSurface;
template <class T>
class FieldTable;

// Moves its object over the NavSurface it stands on (the nearest one found at its first frame or first
// request): towards its destination along the shortest path, speeding up and slowing down at
// `acceleration`, turning to face where it runs at `angularSpeed`, and stepping around the other agents of
// the surface. It owns its object's position and rotation while it moves; an object moved by hand is
// picked up from where it was put. A stopped agent stands still and keeps its destination for later.
// Settings are read every frame; one that is not a finite number of at least 0 is refused then.
class NavAgent : public Component {
public:
    ~NavAgent() override;

    float speed = 3.5f;             // top speed, units per second
    float acceleration = 12.0f;     // units per second per second
    float angularSpeed = 540.0f;    // degrees per second
    float stoppingDistance = 0.0f;  // stops this far short of the destination
    float radius = 0.35f;           // kept clear of other agents
    float height = 1.8f;
    bool isStopped = false;
    // Steers round the other agents and keeps some room from them; off, it runs straight along its path
    // and is only kept from overlapping them (a chaser that must touch whom it chases).
    bool avoidOthers = true;

    // Heads for `point`, or for the nearest spot of the surface that can be reached; false when the agent has
    // no surface or the point is nowhere near it. Throws std::invalid_argument for a non-finite point.
    bool SetDestination(glm::vec3 point);
    // Forgets the destination; the agent comes to a stop.
    void ResetPath();
    glm::vec3 destination() const { return _destination; }
    // The path from the agent's position to `point`, without moving; see NavSurface::CalculatePath.
    NavPath CalculatePath(glm::vec3 point);
    // Whether that path would be complete; see NavSurface::CanReach.
    bool CanReach(glm::vec3 point);
    // True while the agent follows a path towards its destination.
    bool hasPath() const;
    // The distance left along the path to its end; 0 without a path.
    float remainingDistance() const;
    // The agent's current velocity, zero while stopped.
    glm::vec3 velocity() const;
    // The surface the agent moves on, or null while it has none.
    NavSurface* surface();

    void OnFirstFrame() override;
    void OnDestroyed() override;
    static void Describe(FieldTable<NavAgent>& t);

private:
    friend class NavSurface;
    bool Bind();
    void Leave();

    Ref<NavSurface> _surface;
    glm::vec3 _destination{0.0f};
    bool _hasDestination = false;
    int _headedVersion = -1;  // the surface build this agent last planned its way to the destination on
};
