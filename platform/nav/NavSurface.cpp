/*
 * Turns the scene's static colliders into a Detour mesh and answers nearest-point, path and
 * reachability questions on it. A build gathers triangles, makes the new mesh and query aside,
 * swaps them in, then works out the islands and sets up the crowd again. Path and reach questions
 * first snap both ends to polygons through a small cache that the next build empties. A path then
 * needs a search, while a plain reach question normally just compares two island numbers.
 */
#include "platform/nav/NavSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/assets/Fields.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavSurfaceImpl.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Finite.h"

namespace {
// The finite test is needed beside the range tests: NaN compares false with everything and would
// slip past them.
void CheckSetting(float value, bool positive, const char* name) {
    if (!IsFinite(value) || value < 0.0f || (positive && value == 0.0f))
        throw std::invalid_argument(std::string("NavSurface::BuildNavMesh: ") + name + " must be a finite " +
                                    (positive ? "positive number" : "number of at least 0"));
}
}  // namespace

NavSurface::NavSurface() : _impl(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, because the unique_ptr has to delete it.
NavSurface::~NavSurface() = default;

bool NavSurface::isEmpty() const {
    return !_impl->mesh;
}

void NavSurface::UpdateInPlace() {
    BuildNavMesh();
}

void NavSurface::BuildNavMesh() {
    // The settings are public fields that can be assigned directly, so they are checked again at
    // each build. Throwing here leaves the old surface untouched.
    CheckSetting(agentRadius, false, "agentRadius");
    CheckSetting(agentHeight, true, "agentHeight");
    CheckSetting(agentMaxClimb, false, "agentMaxClimb");
    CheckSetting(cellSize, true, "cellSize");
    if (!IsFinite(agentMaxSlope) || agentMaxSlope < 0.0f || agentMaxSlope >= 90.0f)
        throw std::invalid_argument(
            "NavSurface::BuildNavMesh: agentMaxSlope must be from 0 to below 90 degrees");

    // gather the ground and the obstacles
    NavBuildInput input;
    input.agentRadius = agentRadius;
    input.agentHeight = agentHeight;
    input.agentMaxClimb = agentMaxClimb;
    input.agentMaxSlope = agentMaxSlope;
    input.cellSize = cellSize;
    for (Collider* collider : engine().physics.colliders()) {
        if (!collider->isLive() || collider->isTrigger || collider->attachedRigidBody() ||
            collider->object().FindInAncestors<NavAgent>())
            continue;
        bool ground = collider->object().tag == "Platform" || collider->transform().IsChildOf(transform());
        auto& vertices = ground ? input.groundVertices : input.obstacleVertices;
        auto& triangles = ground ? input.groundTriangles : input.obstacleTriangles;
        // All colliders of a kind share one vertex list. With 24 vertices already gathered, the
        // check starts at index 24, so the error names the collider that brought the bad one.
        std::size_t first = vertices.size();
        collider->AppendWorldTriangles(vertices, triangles);
        for (std::size_t i = first; i < vertices.size(); ++i) {
            if (!IsFinite(vertices[i]))
                throw std::invalid_argument("NavSurface::BuildNavMesh: the collider of \"" +
                                            collider->object().name + "\" is not finite");
        }
    }

    // build; the old surface stays until the new one is ready
    std::unique_ptr<dtNavMesh, Impl::MeshFree> mesh(NavMeshBuilder::Build(input));
    // Stays null when the build gives no mesh; Nearest tests for that and answers 0.
    std::unique_ptr<dtNavMeshQuery, Impl::QueryFree> query;
    if (mesh) {
        query.reset(dtAllocNavMeshQuery());
        if (!query || dtStatusFailed(query->init(mesh.get(), 4096)))
            throw std::bad_alloc();
    }

    // move the agents over to it
    std::vector<glm::vec3> velocities;
    // Velocities are copied out before the crowd that holds them is freed: one entry per member,
    // in member order, zero for a member still waiting to join.
    for (auto& member : _impl->members) {
        const dtCrowdAgent* agent = member.index >= 0 ? _impl->crowd->getAgent(member.index) : nullptr;
        velocities.push_back(agent ? FromDetour(agent->vel) : glm::vec3(0.0f));
    }
    // The order matters: the crowd and the old query both point into the old mesh, so they go
    // before the mesh is replaced. The cached answers hold polygon references of that mesh and
    // must go too.
    _impl->crowd.reset();
    _impl->nearestAnswers.clear();
    _impl->nearestNext = 0;
    _impl->query = std::move(query);
    _impl->mesh = std::move(mesh);
    _impl->halfExtents[0] = _impl->halfExtents[2] = 2.0f;
    _impl->halfExtents[1] = agentHeight;
    // Kept apart from the public settings, which may change after the build while questions are
    // still judged by what the mesh was built with.
    _impl->builtRadius = agentRadius;
    _impl->builtHeight = agentHeight;
    _impl->builtCellSize = cellSize;
    _impl->builtClimb = agentMaxClimb;
    // A polygon passes when its flags contain bit 1. This is set before FindIslands, which tests
    // polygons against the same filter.
    _impl->filter.setIncludeFlags(1);
    _impl->filter.setExcludeFlags(0);
    _impl->columnExtents[1] = agentHeight;
    _impl->FindIslands();
    _impl->ResetCrowd(velocities);
    // Raised last, so a build that throws is not counted.
    ++_version;
}

// onSurface has a meaning only when the returned reference is not 0.
dtPolyRef NavSurface::Impl::NearestWithin(glm::vec3 point, const float* extents, glm::vec3& onSurface,
                                          bool& over) const {
    dtPolyRef ref = 0;
    float nearest[3];
    over = false;
    if (dtStatusFailed(query->findNearestPoly(&point.x, extents, &filter, &ref, nearest, &over)))
        return 0;
    onSurface = FromDetour(nearest);
    return ref;
}

dtPolyRef NavSurface::Impl::Nearest(glm::vec3 point, glm::vec3& onSurface) const {
    if (!query)
        return 0;
    // Points must match exactly. A stored 0 is an answer as well, so a point far from the surface
    // is not searched for twice; onSurface is then left as it was.
    for (const NearestAnswer& answer : nearestAnswers) {
        if (answer.point == point) {
            if (answer.ref)
                onSurface = answer.onSurface;
            return answer.ref;
        }
    }
    // Detour takes the first polygon the point stands on (over it, within a climb of it) before any other,
    // and the polygons under a point are among those near it: a search of the point's own column finds
    // the same one at a fraction of the cost, and the wide search is left for points off the surface.
    glm::vec3 nearest(0.0f);
    bool over = false;
    dtPolyRef ref = NearestWithin(point, columnExtents, nearest, over);
    // With a climb of 0.4, a point 0.3 above the polygon under it keeps the column's answer; one
    // 0.5 above goes on to the wide search, where a polygon to the side may be nearer.
    if (!ref || !over || std::abs(point.y - nearest.y) - builtClimb > 0.0f)
        ref = NearestWithin(point, halfExtents, nearest, over);
    NearestAnswer answer{point, ref, ref ? nearest : glm::vec3(0.0f)};
    if (nearestAnswers.size() < nearestKept) {
        nearestAnswers.push_back(answer);
    } else {
        // Once 32 answers are kept, the oldest is overwritten and the position wraps from 31 to 0.
        nearestAnswers[nearestNext] = answer;
        nearestNext = (nearestNext + 1) % nearestKept;
    }
    if (ref)
        onSurface = answer.onSurface;
    return ref;
}

std::optional<glm::vec3> NavSurface::NearestPoint(glm::vec3 point) const {
    RequireFinite(point, "NavSurface::NearestPoint: the point");
    glm::vec3 onSurface;
    if (!_impl->Nearest(point, onSurface))
        return std::nullopt;
    return onSurface;
}

NavSurface* NavSurface::Under(Scene& scene, glm::vec3 at) {
    NavSurface* best = nullptr;
    float bestGap = std::numeric_limits<float>::max();
    for (const auto& candidate : scene.objects()) {
        NavSurface* surface = candidate->Get<NavSurface>();
        if (!surface || !surface->isActiveAndEnabled() || surface->isEmpty())
            continue;
        // The gap is the straight distance, height included; on a tie the surface met first stays.
        if (auto nearest = surface->NearestPoint(at); nearest && glm::distance(*nearest, at) < bestGap) {
            bestGap = glm::distance(*nearest, at);
            best = surface;
        }
    }
    return best;
}

bool NavSurface::Impl::FindRoute(glm::vec3 from, glm::vec3 to, Route& route) const {
    dtPolyRef startRef = Nearest(from, route.start);
    dtPolyRef endRef = Nearest(to, route.end);
    if (!startRef || !endRef)
        return false;
    dtStatus status = query->findPath(startRef, endRef, &route.start.x, &route.end.x, &filter, route.polys,
                                      &route.count, maxPath);
    if (dtStatusFailed(status) || route.count == 0)
        return false;
    // Detour also reports success for a path that only gets near the end, or that was cut at
    // maxPath. Both stop on a polygon other than the end's.
    route.reachesEnd = route.polys[route.count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    return true;
}

bool NavSurface::Impl::Reaches(const Route& route, glm::vec3 to) const {
    // The point itself: the surface keeps agentRadius from walls, so a point in that margin (a character
    // pressed against a wall) still counts, one farther off or up in the air does not.
    glm::vec2 sideways(to.x - route.end.x, to.z - route.end.z);
    // With a radius of 0.35 and cells of 0.2, `to` may lie 0.55 sideways from the surface; with a
    // height of 1.8, 0.9 above or below it.
    return route.reachesEnd && glm::length(sideways) <= builtRadius + builtCellSize &&
           std::abs(to.y - route.end.y) <= builtHeight * 0.5f;
}

NavPath NavSurface::CalculatePath(glm::vec3 from, glm::vec3 to) const {
    RequireFinite(from, "NavSurface::CalculatePath: the start");
    RequireFinite(to, "NavSurface::CalculatePath: the end");
    NavPath path;
    Impl::Route route;
    if (!_impl->FindRoute(from, to, route))
        return path;
    // The end's polygon was not reached, so the end moves to the closest point on the last polygon
    // that was. The corners then stop there, and Reaches gives Partial.
    if (!route.reachesEnd) {
        float closest[3];
        _impl->query->closestPointOnPoly(route.polys[route.count - 1], &route.end.x, closest, nullptr);
        route.end = FromDetour(closest);
    }

    // the corners along the polygons
    float corners[3 * Impl::maxPath];
    int cornerCount = 0;
    _impl->query->findStraightPath(&route.start.x, &route.end.x, route.polys, route.count, corners, nullptr,
                                   nullptr, &cornerCount, Impl::maxPath);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(FromDetour(corners + 3 * i));
    path.status = _impl->Reaches(route, to) ? NavPathStatus::Complete : NavPathStatus::Partial;
    return path;
}

// Flood fill over the polygon links. If 0 and 1 are linked, and 2 and 3, the result is 0, 0, 2, 2.
void NavSurface::Impl::FindIslands() {
    islands.clear();
    // The cast picks the public const getTile; the non-const overload is private to Detour.
    const dtMeshTile* tile = mesh ? static_cast<const dtNavMesh&>(*mesh).getTile(0) : nullptr;
    if (!tile || !tile->header || tile->header->polyCount > maxPath)
        return;
    int count = tile->header->polyCount;
    islands.assign(static_cast<std::size_t>(count), -1);
    // the filter's own test, which Detour keeps to itself
    auto passes = [this](const dtPoly& poly) {
        return (poly.flags & filter.getIncludeFlags()) != 0 && (poly.flags & filter.getExcludeFlags()) == 0;
    };
    std::vector<int> open;
    for (int first = 0; first < count; ++first) {
        if (islands[first] >= 0 || !passes(tile->polys[first]))
            continue;
        islands[first] = first;
        open.push_back(first);
        while (!open.empty()) {
            const dtPoly& poly = tile->polys[open.back()];
            open.pop_back();
            for (unsigned link = poly.firstLink; link != DT_NULL_LINK; link = tile->links[link].next) {
                dtPolyRef next = tile->links[link].ref;
                if (!next)
                    continue;
                auto index = static_cast<int>(mesh->decodePolyIdPoly(next));
                if (islands[index] < 0 && passes(tile->polys[index])) {
                    // Marked when pushed, not when taken out, so no polygon is queued twice.
                    islands[index] = first;
                    open.push_back(index);
                }
            }
        }
    }
}

bool NavSurface::Impl::CanReach(glm::vec3 from, glm::vec3 to) const {
    Route route;
    // Also empty without a mesh; FindRoute then returns false.
    if (islands.empty())
        return FindRoute(from, to, route) && Reaches(route, to);
    dtPolyRef startRef = Nearest(from, route.start);
    dtPolyRef endRef = Nearest(to, route.end);
    if (!startRef || !endRef)
        return false;
    // Nearest searches with the same filter, so neither polygon has island -1 and two blocked ones
    // cannot pass as connected.
    route.reachesEnd = islands[mesh->decodePolyIdPoly(startRef)] == islands[mesh->decodePolyIdPoly(endRef)];
    return Reaches(route, to);
}

bool NavSurface::CanReach(glm::vec3 from, glm::vec3 to) const {
    RequireFinite(from, "NavSurface::CanReach: the start");
    RequireFinite(to, "NavSurface::CanReach: the end");
    return _impl->CanReach(from, to);
}

// Members hold indices into the crowd, so both are dropped together.
void NavSurface::OnDestroyed() {
    _impl->crowd.reset();
    _impl->members.clear();
}

void NavSurface::Describe(FieldTable<NavSurface>& t) {
    t.Field("agentRadius", &NavSurface::agentRadius, AtLeast(0));
    t.Field("agentHeight", &NavSurface::agentHeight, Above(0));
    t.Field("agentMaxClimb", &NavSurface::agentMaxClimb, AtLeast(0));
    t.Field("agentMaxSlope", &NavSurface::agentMaxSlope, FromToBelow(0, 90));
    t.Field("cellSize", &NavSurface::cellSize, Above(0));
}
