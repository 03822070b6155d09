// The bodies the agents keep clear of: their stand-ins in the crowd, and the push-out that keeps every agent
// from stepping into one.

#include <DetourCommon.h>

#include <algorithm>
#include <limits>

#include "platform/nav/NavSurfaceImpl.h"
#include "platform/physics/Finite.h"
#include "platform/scene/SceneObject.h"

namespace {
// Faster than any body runs: a jump beyond it is a body put somewhere by hand, not a velocity to avoid.
constexpr float fastestBody = 20.0f;

dtCrowdAgentParams StandInParams(const NavObstacle& obstacle) {
    dtCrowdAgentParams params{};
    params.radius = obstacle.radius;
    params.height = std::max(obstacle.height, 0.01f);
    // It never steers nor speeds up by itself: the velocity it is given is the one the others see.
    params.maxAcceleration = 0.0f;
    params.maxSpeed = fastestBody;
    params.collisionQueryRange = std::max(obstacle.radius, 0.1f) * 2.0f;
    params.pathOptimizationRange = params.collisionQueryRange;
    params.updateFlags = 0;
    return params;
}

glm::vec2 Flat(glm::vec3 v) {
    return {v.x, v.z};
}
}  // namespace

void NavSurface::Impl::Grow() {
    std::vector<glm::vec3> velocities;
    for (Member& m : members) {
        const dtCrowdAgent* a = m.index >= 0 ? crowd->getAgent(m.index) : nullptr;
        velocities.push_back(a ? FromDetour(a->vel) : glm::vec3(0.0f));
    }
    crowdCapacity *= 2;
    ResetCrowd(velocities);
}

void NavSurface::Impl::PlaceObstacles(float dt) {
    std::erase_if(obstacles, [this](const Obstacle& o) {
        if (o.obstacle)
            return false;
        if (o.index >= 0 && crowd)
            crowd->removeAgent(o.index);
        return true;
    });
    std::vector<dtPolyRef> refs;
    std::vector<glm::vec3> velocities;
    for (Obstacle& o : obstacles) {
        const NavObstacle& body = *o.obstacle;
        glm::vec3 at = body.transform().position();
        glm::vec3 onSurface;
        dtPolyRef ref = body.isActiveAndEnabled() && IsFinite(at) ? Nearest(at, onSurface) : 0;
        glm::vec3 velocity = o.present ? (at - o.last) / dt : glm::vec3(0.0f);
        velocity.y = 0.0f;
        if (!IsFinite(velocity) || glm::length(velocity) > fastestBody)
            velocity = glm::vec3(0.0f);
        o.last = at;
        // The stand-in stands where the body does, even in the margin the surface keeps from edges and
        // walls, so that the others keep their distance from the body itself.
        o.at = ref ? glm::vec3(at.x, onSurface.y, at.z) : at;
        o.present = ref != 0;
        refs.push_back(ref);
        velocities.push_back(velocity);
    }
    for (std::size_t i = 0; i < obstacles.size() && crowd; ++i) {
        Obstacle& o = obstacles[i];
        if (!o.present) {
            if (o.index >= 0)
                crowd->removeAgent(o.index);
            o.index = -1;
            continue;
        }
        dtCrowdAgentParams params = StandInParams(*o.obstacle);
        if (o.index < 0) {
            o.index = crowd->addAgent(&o.at.x, &params);
            if (o.index < 0) {
                // everyone is back in a bigger crowd: every stand-in is placed again
                Grow();
                i = static_cast<std::size_t>(-1);
                continue;
            }
        }
        crowd->updateAgentParameters(o.index, &params);
        dtCrowdAgent* a = crowd->getEditableAgent(o.index);
        a->corridor.reset(refs[i], &o.at.x);
        a->state = DT_CROWDAGENT_STATE_WALKING;
        dtVcopy(a->npos, &o.at.x);
        dtVcopy(a->vel, &velocities[i].x);
        dtVcopy(a->dvel, &velocities[i].x);
        dtVcopy(a->nvel, &velocities[i].x);
        a->desiredSpeed = glm::length(velocities[i]);
    }
}

void NavSurface::Impl::KeepClear(Member& member) {
    if (obstacles.empty())
        return;
    const NavAgent& agent = *member.agent;
    dtCrowdAgent* a = crowd->getEditableAgent(member.index);
    // How far inside the nearest obstacle's room a point is; 0 or less when it is clear of them all.
    auto intrusion = [&](glm::vec3 p) {
        float worst = -std::numeric_limits<float>::max();
        for (const Obstacle& o : obstacles) {
            if (!o.present || std::abs(p.y - o.at.y) >= 0.5f * (agent.height + o.obstacle->height))
                continue;
            worst = std::max(worst, agent.radius + o.obstacle->radius - glm::length(Flat(p - o.at)));
        }
        return worst;
    };
    glm::vec3 at = FromDetour(a->npos);
    if (intrusion(at) <= 0.0f)
        return;
    for (const Obstacle& o : obstacles) {
        if (!o.present || std::abs(at.y - o.at.y) >= 0.5f * (agent.height + o.obstacle->height))
            continue;
        float room = agent.radius + o.obstacle->radius;
        glm::vec2 away = Flat(at - o.at);
        float distance = glm::length(away);
        if (distance >= room)
            continue;
        if (distance < 1e-4f) {
            away = Flat(member.written - o.at);
            distance = glm::length(away);
        }
        glm::vec2 direction = distance > 1e-4f ? away / distance : glm::vec2(1.0f, 0.0f);
        glm::vec3 outside(o.at.x + direction.x * room, at.y, o.at.z + direction.y * room);
        a->corridor.movePosition(&outside.x, query.get(), &filter);
        at = FromDetour(a->corridor.getPos());
        // what is left of its velocity runs along the body, not into it
        glm::vec2 velocity(a->vel[0], a->vel[2]);
        float into = -glm::dot(velocity, direction);
        if (into > 0.0f) {
            velocity += direction * into;
            a->vel[0] = velocity.x;
            a->vel[2] = velocity.y;
        }
    }
    // A wall or an edge behind it kept the agent in: it does not come any closer than it stood.
    if (intrusion(at) > 1e-3f && intrusion(at) > intrusion(member.written)) {
        a->corridor.movePosition(&member.written.x, query.get(), &filter);
        at = FromDetour(a->corridor.getPos());
    }
    dtVcopy(a->npos, &at.x);
}
