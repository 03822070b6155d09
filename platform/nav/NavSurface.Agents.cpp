// The agents on a surface: joining the crowd, following paths, standing still, and being moved every frame.

#include <DetourCommon.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>

#include "math/SimMath.h"
#include "math/SimRotation.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavSurfaceImpl.h"
#include "platform/physics/Finite.h"

namespace {
// Room in a fresh crowd; it doubles when more agents join.
constexpr int firstCapacity = 16;

// Runs for each member on every frame, before its settings reach the crowd. The finite test is
// needed beside the sign test because NaN < 0 is false.
void CheckAgent(const NavAgent& agent) {
    for (float value : {agent.speed, agent.acceleration, agent.angularSpeed, agent.stoppingDistance,
                        agent.radius, agent.height}) {
        if (!IsFinite(value) || value < 0.0f)
            throw std::invalid_argument("NavSurface::OnFrame: the agent of \"" + agent.object().name +
                                        "\" has a setting that is not a finite number of at least 0");
    }
}

// Translates the agent's settings into Detour's; used both on joining and on each later frame, so
// changed settings take effect while the agent runs.
dtCrowdAgentParams ParamsOf(const NavAgent& agent) {
    dtCrowdAgentParams params{};
    params.radius = agent.radius;
    // CheckAgent lets a height of 0 through, but Detour needs one above 0.
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    // Both ranges grow with the radius: 0.35 gives 4.2 units for neighbours and 10.5 for path
    // shortcuts. The floor of 0.1 keeps an agent of radius 0 from looking no distance at all.
    params.collisionQueryRange = std::max(agent.radius, 0.1f) * 12.0f;
    params.pathOptimizationRange = std::max(agent.radius, 0.1f) * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (agent.avoidOthers)
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.separationWeight = 2.0f;
    params.queryFilterType = 0;
    return params;
}

// Turns the object about the vertical towards where it runs, no faster than the agent's angular speed.
void TurnTowards(Transform& t, glm::vec3 velocity, float degreesPerSecond, float dt) {
    glm::vec2 flat(velocity.x, velocity.z);
    // At under 0.1 units per second the direction says little, so the object keeps its facing.
    if (glm::length(flat) < 0.1f)
        return;
    // Yaw 0 faces +z, hence x before z in the arctangent; flat.y holds z.
    float wanted = SimMath::Atan2(flat.x, flat.y);
    glm::vec3 forward = t.forward();
    float current = SimMath::Atan2(forward.x, forward.z);
    // Wraps the difference into half a turn either way, so the shorter way round is taken: from
    // -170 to 170 degrees is 340, which becomes -20.
    float turn = std::remainder(wanted - current, 2.0f * glm::pi<float>());
    // At 540 degrees per second and a frame of 1/60 s this allows 9 degrees.
    float most = glm::radians(degreesPerSecond) * dt;
    float yaw = current + std::clamp(turn, -most, most);
    // Sets the whole rotation from the yaw, so any tilt the object had is lost.
    t.SetRotation(SimMath::AngleAxis(yaw, glm::vec3(0, 1, 0)));
}
}  // namespace

NavSurface::Impl::Member* NavSurface::Impl::Find(const NavAgent& agent) {
    for (Member& member : members) {
        if (member.agent == &agent)
            return &member;
    }
    return nullptr;
}

const NavSurface::Impl::Member* NavSurface::Impl::Find(const NavAgent& agent) const {
    for (const Member& member : members) {
        if (member.agent == &agent)
            return &member;
    }
    return nullptr;
}

// Replaces the crowd with a new one on the current mesh and enters the active members again.
// `velocities` runs parallel to `members`; a member beyond its end starts at rest.
void NavSurface::Impl::ResetCrowd(const std::vector<glm::vec3>& velocities) {
    crowd.reset();
    // Indices belong to the old crowd and would name the wrong agents in the new one. Without a
    // mesh they stay at -1.
    for (Member& member : members)
        member.index = -1;
    for (Obstacle& obstacle : obstacles)
        obstacle.index = -1;
    if (!mesh)
        return;
    crowdCapacity = std::max(crowdCapacity, firstCapacity);
    // Obstacles take up places too: 15 members and 5 obstacles raise 16 to 32.
    while (crowdCapacity < static_cast<int>(members.size() + obstacles.size()))
        crowdCapacity *= 2;
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(crowdCapacity, std::max(builtRadius, 0.5f), mesh.get()))
        throw std::bad_alloc();
    // The mesh builder gives walkable polygons flag 1 and others 0, so this confines paths to
    // walkable ground.
    crowd->getEditableFilter(0)->setIncludeFlags(1);
    // Avoidance sampling good enough to look deliberate without costing much.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    for (std::size_t i = 0; i < members.size(); ++i) {
        Member& member = members[i];
        // A member that is inactive now keeps index -1 and is entered by OnFrame once it is
        // active.
        if (member.agent && member.agent->isActiveAndEnabled())
            Enter(member, i < velocities.size() ? velocities[i] : glm::vec3(0.0f));
    }
}

// Adds a member to the crowd at the spot of the surface nearest its object, moving with
// `velocity`, and plans its way unless it is stopped. False means it has no place in a crowd.
bool NavSurface::Impl::Enter(Member& member, glm::vec3 velocity) {
    if (!crowd)
        return false;
    NavAgent& agent = *member.agent;
    Transform& t = agent.transform();
    glm::vec3 at = t.position();
    if (!IsFinite(at))
        throw std::invalid_argument("NavSurface::OnFrame: the position of \"" + agent.object().name +
                                    "\" is not finite");
    glm::vec3 onSurface = at;
    if (!Nearest(at, onSurface))
        onSurface = at;
    dtCrowdAgentParams params = ParamsOf(agent);
    int index = crowd->addAgent(&onSurface.x, &params);
    if (index < 0) {
        // The crowd is full: a bigger one takes everyone, this member included.
        std::vector<glm::vec3> velocities;
        // Velocities are read before the old crowd goes away. The joining member has no index yet,
        // so its velocity comes from the argument.
        for (Member& m : members) {
            const dtCrowdAgent* a = m.index >= 0 ? crowd->getAgent(m.index) : nullptr;
            velocities.push_back(a ? FromDetour(a->vel) : (&m == &member ? velocity : glm::vec3(0.0f)));
        }
        crowdCapacity *= 2;
        // This calls Enter again for each active member, this one included, so the code below must
        // not run a second time; the index tells whether it got in.
        ResetCrowd(velocities);
        return member.index >= 0;
    }
    dtCrowdAgent* crowdAgent = crowd->getEditableAgent(index);
    dtVcopy(crowdAgent->vel, &velocity.x);
    member.index = index;
    member.stopped = agent.isStopped;
    member.holding = false;
    // The object moves to where the crowd placed it, and `written` remembers that spot so that
    // OnFrame can tell a move by hand from its own.
    t.SetPosition(FromDetour(crowdAgent->npos));
    member.written = t.position();
    if (!agent.isStopped)
        Head(member);
    return true;
}

// Plans the way to the destination and writes it straight into the crowd agent, in the state a
// finished request of the crowd's own would leave. Without a usable start, destination or path the
// target is cleared and the agent slows to a stop.
void NavSurface::Impl::Head(Member& member) {
    NavAgent& agent = *member.agent;
    member.holding = false;
    if (!crowd || member.index < 0)
        return;
    dtCrowdAgent* crowdAgent = crowd->getEditableAgent(member.index);
    dtPolyRef start = crowdAgent->corridor.getFirstPoly();
    glm::vec3 end;
    dtPolyRef endRef = agent._hasDestination ? Nearest(agent._destination, end) : 0;
    if (!start || !endRef) {
        crowd->resetMoveTarget(member.index);
        return;
    }
    // An agent asked again and again for a destination it already stands near must not creep towards it.
    if (agent.stoppingDistance > 0.0f &&
        glm::distance(FromDetour(crowdAgent->npos), end) <= agent.stoppingDistance) {
        crowd->resetMoveTarget(member.index);
        // Marks the agent as arrived, so OnFrame plans again only once it is well outside the
        // stopping distance.
        member.holding = true;
        return;
    }
    // The whole path now, rather than the crowd's few search steps per frame: an agent that re-aims at a
    // moving target every frame must still get a full path every frame.
    dtPolyRef polys[maxPath];
    int count = 0;
    if (dtStatusFailed(
            query->findPath(start, endRef, crowdAgent->npos, &end.x, &filter, polys, &count, maxPath)) ||
        count == 0) {
        crowd->resetMoveTarget(member.index);
        return;
    }
    // The search ended short of the goal, so the agent heads for the point of the last polygon
    // reached that is closest to it.
    if (polys[count - 1] != endRef) {
        float closest[3];
        query->closestPointOnPoly(polys[count - 1], &end.x, closest, nullptr);
        end = FromDetour(closest);
    }
    crowdAgent->corridor.setCorridor(&end.x, polys, count);
    // The cached walls around the agent belong to the old corridor.
    crowdAgent->boundary.reset();
    crowdAgent->partial = polys[count - 1] != endRef;
    crowdAgent->targetRef = polys[count - 1];
    dtVcopy(crowdAgent->targetPos, &end.x);
    // A valid target with no queued request lets the next crowd update follow this corridor at
    // once.
    crowdAgent->targetState = DT_CROWDAGENT_TARGET_VALID;
    crowdAgent->targetReplan = false;
    crowdAgent->targetReplanTime = 0.0f;
    crowdAgent->targetPathqRef = DT_PATHQ_INVALID;
}

// Measures the walk along the corners of the straightened path, not the direct line: legs of 3 and
// 4 units round a corner give 7.
float NavSurface::Impl::Remaining(const dtCrowdAgent& agent) const {
    if (agent.targetState != DT_CROWDAGENT_TARGET_VALID || agent.corridor.getPathCount() == 0)
        return 0.0f;
    float corners[3 * maxPath];
    int count = 0;
    query->findStraightPath(agent.npos, agent.corridor.getTarget(), agent.corridor.getPath(),
                            agent.corridor.getPathCount(), corners, nullptr, nullptr, &count, maxPath);
    float length = 0.0f;
    glm::vec3 previous = FromDetour(agent.npos);
    for (int i = 0; i < count; ++i) {
        glm::vec3 corner = FromDetour(corners + 3 * i);
        length += glm::distance(previous, corner);
        previous = corner;
    }
    return length;
}

void NavSurface::OnFrame() {
    Impl& impl = *_impl;
    // Entries whose agent is gone leave first, because the loops below use the agent unchecked.
    // Their crowd places are freed too, or others would still steer round them.
    std::erase_if(impl.members, [&impl](const Impl::Member& m) {
        if (m.agent)
            return false;
        if (m.index >= 0 && impl.crowd)
            impl.crowd->removeAgent(m.index);
        return true;
    });
    if (!impl.crowd)
        return;
    float dt = engine().clock.deltaTime;

    // take up what changed since the last frame
    for (Impl::Member& member : impl.members) {
        NavAgent& agent = *member.agent;
        CheckAgent(agent);
        if (!agent.isActiveAndEnabled()) {
            if (member.index >= 0)
                impl.crowd->removeAgent(member.index);
            // Index -1 makes the agent join afresh, from rest, when it is active again.
            member.index = -1;
            continue;
        }
        if (member.index < 0) {
            impl.Enter(member, glm::vec3(0.0f));
            continue;
        }
        // The tolerance of a millimetre-sized 0.001 units absorbs rounding in the transform.
        if (glm::distance(agent.transform().position(), member.written) > 1e-3f) {
            // Moved by hand: the agent carries on from where it was put.
            glm::vec3 velocity = FromDetour(impl.crowd->getAgent(member.index)->vel);
            impl.crowd->removeAgent(member.index);
            member.index = -1;
            // Joining again also takes up the current settings and stop state, and plans a new
            // path from the new place.
            impl.Enter(member, velocity);
            continue;
        }
        dtCrowdAgentParams params = ParamsOf(agent);
        impl.crowd->updateAgentParameters(member.index, &params);
        // Acts only when the flag changes, so a running agent's path is not planned anew every
        // frame.
        if (agent.isStopped != member.stopped) {
            member.stopped = agent.isStopped;
            if (member.stopped)
                impl.crowd->resetMoveTarget(member.index);
            else
                impl.Head(member);
        }
    }

    // With no time passing, changed settings and hand moves are still taken up, but nothing
    // advances.
    if (dt <= 0.0f)
        return;
    // Comes before the update so that agents steer by where the obstacles are in this frame.
    impl.PlaceObstacles(dt);
    if (!impl.crowd)
        return;
    impl.crowd->update(dt, nullptr);

    // move the objects
    for (Impl::Member& member : impl.members) {
        if (member.index < 0)
            continue;
        NavAgent& agent = *member.agent;
        dtCrowdAgent* crowdAgent = impl.crowd->getEditableAgent(member.index);
        if (agent.isStopped) {
            // Others may have pushed it in the crowd; a stopped agent stays where it stood.
            dtVcopy(crowdAgent->npos, &member.written.x);
            dtVset(crowdAgent->vel, 0.0f, 0.0f, 0.0f);
            continue;
        }
        if (agent.stoppingDistance > 0.0f && agent._hasDestination) {
            // Brakes in time to come to rest at the stopping distance, not past it.
            float speedNow = dtVlen(crowdAgent->vel);
            // The distance needed to stop is v * v / 2a: at 3.5 units per second and an
            // acceleration of 12 it is about 0.51, so with a stopping distance of 1 braking starts
            // about 1.51 before the path's end.
            float braking =
                agent.acceleration > 0.0f ? speedNow * speedNow / (2.0f * agent.acceleration) : 0.0f;
            if (!member.holding && crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID &&
                impl.Remaining(*crowdAgent) <= agent.stoppingDistance + braking) {
                impl.crowd->resetMoveTarget(member.index);
                member.holding = true;
            } else if (member.holding && glm::distance(FromDetour(crowdAgent->npos), agent._destination) >
                                             1.5f * agent.stoppingDistance) {
                // Setting off again needs half as much distance again as stopping, so an agent at
                // the edge does not flicker between the two: with 2, it resumes beyond 3.
                impl.Head(member);
            }
        }
        // Runs before the position is copied, so any shift it makes reaches the object in the same
        // frame.
        impl.KeepClear(member);
        Transform& t = agent.transform();
        t.SetPosition(FromDetour(crowdAgent->npos));
        // Without this the next frame would take the crowd's own step for a move by hand.
        member.written = t.position();
        TurnTowards(t, FromDetour(crowdAgent->vel), agent.angularSpeed, dt);
    }
}
