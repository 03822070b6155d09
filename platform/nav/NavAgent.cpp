/*
 * Connects one agent to a navigation surface and turns its destination and path requests into
 * calls on that surface and its crowd. The agent keeps only a reference to the surface and its own
 * destination; its place in the crowd is a Member record in the surface's list, found again
 * through Find. Bind adds that record and Leave erases it. A negative index in the record means
 * the agent is not in the crowd, so code here checks it before reading crowd data.
 */
#include "platform/nav/NavAgent.h"

#include <limits>

#include "platform/assets/Fields.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavSurfaceImpl.h"
#include "platform/physics/Finite.h"

NavAgent::~NavAgent() {
    Leave();
}

void NavAgent::OnFirstFrame() {
    Bind();
}

void NavAgent::OnDestroyed() {
    Leave();
}

bool NavAgent::Bind() {
    // A surface queued for destruction counts as none, so the agent looks for another one.
    if (_surface && !_surface->destroyQueued())
        return true;
    // The surface under the agent: of the built ones, the one whose nearest point is nearest.
    glm::vec3 at = transform().position();
    RequireFinite(at, "NavAgent: the agent's position");
    NavSurface* best = NavSurface::Under(scene(), at);
    if (!best)
        return false;
    _surface = best;
    NavSurface::Impl::Member member;
    member.agent = this;
    // Only the record is made here. OnFrame of the surface calls Enter for an active member with a
    // negative index, and that puts it into the crowd.
    best->_impl->members.push_back(member);
    return true;
}

void NavAgent::Leave() {
    NavSurface* surface = _surface.get();
    // Cleared before the list is touched, so the destructor's call after OnDestroyed returns
    // early.
    _surface = nullptr;
    if (!surface)
        return;
    NavSurface::Impl& impl = *surface->_impl;
    std::erase_if(impl.members, [&](const NavSurface::Impl::Member& m) {
        if (m.agent != this)
            return false;
        // The index is the record's link to its crowd agent, so that agent goes before the record
        // does.
        if (m.index >= 0 && impl.crowd)
            impl.crowd->removeAgent(m.index);
        return true;
    });
}

NavSurface* NavAgent::surface() {
    return Bind() ? _surface.get() : nullptr;
}

bool NavAgent::SetDestination(glm::vec3 point) {
    RequireFinite(point, "NavAgent::SetDestination: the point");
    if (!Bind())
        return false;
    NavSurface::Impl& impl = *_surface->_impl;
    NavSurface::Impl::Member* member = impl.Find(*this);
    // Asked again for the point it is heading for, on the same build of the surface: the path it follows
    // stands, and planning it afresh every frame would cost the whole search and the agent's view of the
    // walls around it.
    if (_hasDestination && point == _destination && _headedVersion == _surface->version() && member &&
        !isStopped && !member->stopped && !member->holding && member->index >= 0 && impl.crowd &&
        impl.crowd->getAgent(member->index)->targetState == DT_CROWDAGENT_TARGET_VALID)
        return true;
    // A refusal returns before anything is assigned, so the earlier destination and path stand.
    if (!_surface->NearestPoint(point))
        return false;
    _destination = point;
    _hasDestination = true;
    // Head does not set this itself. If the agent is stopped or has no record now, the value stays
    // -1 and a repeat of the same point plans again instead of taking the early return above.
    _headedVersion = -1;
    if (member && !isStopped) {
        impl.Head(*member);
        _headedVersion = _surface->version();
    }
    return true;
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    if (!_surface)
        return;
    NavSurface::Impl& impl = *_surface->_impl;
    // Without this the crowd would go on following the corridor it already has.
    if (NavSurface::Impl::Member* member = impl.Find(*this); member && member->index >= 0 && impl.crowd)
        impl.crowd->resetMoveTarget(member->index);
}

NavPath NavAgent::CalculatePath(glm::vec3 point) {
    RequireFinite(point, "NavAgent::CalculatePath: the point");
    if (!Bind())
        return NavPath{};
    return _surface->CalculatePath(transform().position(), point);
}

bool NavAgent::CanReach(glm::vec3 point) {
    RequireFinite(point, "NavAgent::CanReach: the point");
    return Bind() && _surface->CanReach(transform().position(), point);
}

bool NavAgent::hasPath() const {
    const NavSurface* surface = _surface.get();
    if (!surface || !_hasDestination || !surface->_impl->crowd)
        return false;
    const NavSurface::Impl::Member* member = surface->_impl->Find(*this);
    if (!member || member->index < 0)
        return false;
    // A holding agent has had its crowd target reset, yet still counts as having a path.
    return member->holding ||
           surface->_impl->crowd->getAgent(member->index)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavAgent::remainingDistance() const {
    if (!hasPath())
        return 0.0f;
    // hasPath has already proved that the surface, the crowd and an entered member exist.
    const NavSurface::Impl& impl = *_surface->_impl;
    const NavSurface::Impl::Member* member = impl.Find(*this);
    // Remaining would give 0 here because the target is reset, so the straight distance stands in.
    if (member->holding)
        return glm::distance(transform().position(), _destination);
    return impl.Remaining(*impl.crowd->getAgent(member->index));
}

glm::vec3 NavAgent::velocity() const {
    const NavSurface* surface = _surface.get();
    if (isStopped || !surface || !surface->_impl->crowd)
        return glm::vec3(0.0f);
    const NavSurface::Impl::Member* member = surface->_impl->Find(*this);
    if (!member || member->index < 0)
        return glm::vec3(0.0f);
    return FromDetour(surface->_impl->crowd->getAgent(member->index)->vel);
}

void NavAgent::Describe(FieldTable<NavAgent>& t) {
    t.Field("speed", &NavAgent::speed, AtLeast(0));
    t.Field("acceleration", &NavAgent::acceleration, AtLeast(0));
    t.Field("angularSpeed", &NavAgent::angularSpeed, AtLeast(0));
    t.Field("stoppingDistance", &NavAgent::stoppingDistance, AtLeast(0));
    t.Field("radius", &NavAgent::radius, AtLeast(0));
    t.Field("height", &NavAgent::height, AtLeast(0));
    t.Field("isStopped", &NavAgent::isStopped);
    t.Field("avoidOthers", &NavAgent::avoidOthers);
}
