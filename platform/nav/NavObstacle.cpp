/*
 * Registers a body with the surface under it as an Obstacle record, and takes it out again. Bind
 * adds the record with the position seen at that moment, and Leave erases it together with its
 * crowd agent. Where an agent's Bind throws on a position that is not finite, this one returns
 * false, so a later call to surface can try again.
 */
#include "platform/nav/NavObstacle.h"

#include <limits>

#include "platform/assets/Fields.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavSurfaceImpl.h"
#include "platform/physics/Finite.h"

NavObstacle::~NavObstacle() {
    Leave();
}

void NavObstacle::OnFirstFrame() {
    Bind();
}

void NavObstacle::OnDestroyed() {
    Leave();
}

NavSurface* NavObstacle::surface() {
    return Bind() ? _surface.get() : nullptr;
}

bool NavObstacle::Bind() {
    if (_surface && !_surface->destroyQueued())
        return true;
    glm::vec3 at = transform().position();
    if (!IsFinite(at))
        return false;
    NavSurface* best = NavSurface::Under(scene(), at);
    if (!best)
        return false;
    _surface = best;
    NavSurface::Impl::Obstacle entry;
    entry.obstacle = this;
    entry.last = at;
    best->_impl->obstacles.push_back(entry);
    return true;
}

void NavObstacle::Leave() {
    NavSurface* surface = _surface.get();
    // Cleared first, so the destructor's call after OnDestroyed finds nothing to do.
    _surface = nullptr;
    if (!surface)
        return;
    NavSurface::Impl& impl = *surface->_impl;
    std::erase_if(impl.obstacles, [&](const NavSurface::Impl::Obstacle& o) {
        if (o.obstacle != this)
            return false;
        if (o.index >= 0 && impl.crowd)
            impl.crowd->removeAgent(o.index);
        return true;
    });
}

void NavObstacle::Describe(FieldTable<NavObstacle>& t) {
    t.Field("radius", &NavObstacle::radius);
    t.Field("height", &NavObstacle::height);
}
