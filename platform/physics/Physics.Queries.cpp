// Queries: sphere overlaps, segment tests and rays, against the world as it stands at the call.

#include <algorithm>
#include <limits>

#include "platform/physics/Collider.h"
#include "platform/physics/Finite.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/SceneObject.h"

namespace {
// An unlimited ray still needs an end for Bullet.
constexpr float farAway = 1e5f;

// The range test comes first because shifting by a negative count, or by 32 and more, is
// undefined; such layers match no mask. A mask of 10 (bits 8 and 2) accepts layers 3 and 1.
bool OnLayers(const ColliderRecord& record, unsigned layerMask) {
    int layer = record.collider->object().layer;
    return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
}

// Bullet keeps the collision object in the proxy's m_clientObject. The user index decides, and
// both collectors pass over objects marked None.
bool Ours(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return static_cast<ProxyKind>(object->getUserIndex()) != ProxyKind::None;
}

// Every collider a probe shape touches, each once.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const Physics::Impl& impl, const btCollisionObject& probe) : impl(impl), probe(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Ours(proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet also reports points that are close but still apart, with a positive distance;
        // zero is touching and negative is overlapping.
        if (point.getDistance() > 0.0f)
            return 0.0f;
        // The probe may arrive on either side, so the other wrapper and its index are picked to
        // match.
        bool probeFirst = wrap0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? wrap1 : wrap0;
        // One collider can yield several contact points and be pushed several times; Overlapping
        // removes the repeats.
        if (ColliderRecord* record = impl.RecordAt(other->getCollisionObject(), probeFirst ? index1 : index0))
            found.push_back(record);
        return 0.0f;
    }

    const Physics::Impl& impl;
    const btCollisionObject& probe;
    std::vector<ColliderRecord*> found;
};

// Every collider a ray meets, each with its nearest hit; optionally it stops at the first one on the mask.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const Physics::Impl& impl, unsigned layerMask, bool firstOnly)
        : impl(impl), layerMask(layerMask), firstOnly(firstOnly) {}

    // Once done is set, every later object is turned down here, which ends the search early.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return !done && Ours(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index in m_triangleIndex, for a mesh the
        // triangle's; a plain shape comes without local info and gets -1.
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* record = impl.RecordAt(result.m_collisionObject, child);
        // An unwanted hit leaves the limit alone, so a collider off the mask does not hide those
        // behind it.
        if (!record || !OnLayers(*record, layerMask))
            return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_collisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        auto existing =
            std::find_if(hits.begin(), hits.end(), [&](const auto& h) { return h.record == record; });
        // A mesh can report several triangles in no set order: fractions 0.6 and then 0.2 leave
        // one entry at 0.2.
        if (existing == hits.end())
            hits.push_back({record, result.m_hitFraction, FromBullet(normal)});
        else if (result.m_hitFraction < existing->fraction)
            *existing = {record, result.m_hitFraction, FromBullet(normal)};
        // The first hit reported need not be the nearest, so this mode only settles whether
        // anything is hit.
        if (firstOnly) {
            done = true;
            m_collisionObject = result.m_collisionObject;
            return 0.0f;
        }
        // Returning the unchanged limit keeps Bullet looking for hits farther away.
        return m_closestHitFraction;
    }

    struct Hit {
        ColliderRecord* record;
        float fraction;
        glm::vec3 normal;
    };
    const Physics::Impl& impl;
    unsigned layerMask;
    bool firstOnly;
    bool done = false;
    std::vector<Hit> hits;
};

// Asks the play world only, with a temporary probe that is never added to it. A radius of 0
// becomes 1e-4 so that the sphere has some extent.
std::vector<ColliderRecord*> Overlapping(Physics::Impl& impl, glm::vec3 center, float radius) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCollector collector(impl, probe);
    impl.play.world.contactTest(&probe, collector);
    std::vector<ColliderRecord*> found = std::move(collector.found);
    // Sorting by id brings repeats of a record together, which std::unique needs, and makes the
    // result independent of the order Bullet reports contacts in.
    std::sort(found.begin(), found.end(), [](const auto* x, const auto* y) { return x->id < y->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
// The colliders a point lies in or on. Bullet's rays miss a surface they start on, but a character's feet
// resting on the floor, or sunk a hair into it, must still find the floor under them.
std::vector<ColliderRecord*> Containing(Physics::Impl& impl, glm::vec3 point, unsigned layerMask) {
    std::vector<ColliderRecord*> found = Overlapping(impl, point, 1e-3f);
    std::erase_if(found, [layerMask](const ColliderRecord* r) { return !OnLayers(*r, layerMask); });
    return found;
}
}  // namespace

// Takes no layer mask; the colliders come back once each, in order of id.
std::vector<Collider*> Physics::CollidersInSphere(glm::vec3 center, float radius) {
    RequireFinite(center, "Physics::CollidersInSphere: the center");
    if (!IsFinite(radius) || radius < 0.0f)
        throw std::invalid_argument(
            "Physics::CollidersInSphere: the radius must be a finite number of at least 0");
    // Takes up changes made since the last step, so a collider just moved is found at its new
    // place.
    _impl->Sync();
    std::vector<Collider*> colliders;
    for (ColliderRecord* record : Overlapping(*_impl, center, radius))
        colliders.push_back(record->collider);
    return colliders;
}

bool Physics::SegmentHits(glm::vec3 from, glm::vec3 to, unsigned layerMask) {
    RequireFinite(from, "Physics::SegmentHits: the start");
    RequireFinite(to, "Physics::SegmentHits: the end");
    _impl->Sync();
    // The squared length is compared, so segments shorter than 1e-6 hit nothing, even inside a
    // collider.
    if (glm::dot(to - from, to - from) < 1e-12f)
        return false;
    // Settles a start inside or on a collider before the ray, which could miss it.
    if (!Containing(*_impl, from, layerMask).empty())
        return true;
    RayCollector collector(*_impl, layerMask, true);
    _impl->play.world.rayTest(ToBullet(from), ToBullet(to), collector);
    return !collector.hits.empty();
}

// Gives one hit per collider, nearest first. An infinite distance is accepted and cut to farAway;
// NaN and negative ones throw.
std::vector<RayHit> Physics::RayHits(glm::vec3 origin, glm::vec3 direction, float distance,
                                     unsigned layerMask) {
    RequireFinite(origin, "Physics::RayHits: the origin");
    RequireFinite(direction, "Physics::RayHits: the direction");
    if (std::isnan(distance) || distance < 0.0f)
        throw std::invalid_argument("Physics::RayHits: the distance must be a number of at least 0");
    if (glm::dot(direction, direction) < 1e-12f)
        throw std::invalid_argument("Physics::RayHits: the direction has no length");
    _impl->Sync();
    if (distance == 0.0f)
        return {};
    float length = std::min(distance, farAway);
    glm::vec3 unit = glm::normalize(direction);
    glm::vec3 end = origin + unit * length;
    RayCollector collector(*_impl, layerMask, false);
    _impl->play.world.rayTest(ToBullet(origin), ToBullet(end), collector);
    for (ColliderRecord* record : Containing(*_impl, origin, layerMask)) {
        auto existing = std::find_if(collector.hits.begin(), collector.hits.end(),
                                     [record](const auto& h) { return h.record == record; });
        // The ray may have met this collider farther on, such as on its far side. That hit gives
        // way to one at distance 0 whose normal faces back along the ray.
        if (existing != collector.hits.end())
            collector.hits.erase(existing);
        collector.hits.push_back({record, 0.0f, -unit});
    }
    std::vector<RayHit> hits;
    for (const auto& hit : collector.hits) {
        RayHit out;
        out.collider = hit.record->collider;
        // Fractions are of the capped length, not of the distance asked for: with infinity, length
        // is 100000 and a fraction of 0.25 gives 25000.
        out.distance = hit.fraction * length;
        out.point = origin + unit * out.distance;
        out.normal = hit.normal;
        hits.push_back(out);
    }
    // Stable, so colliders around the origin, all at distance 0, keep the id order Containing gave
    // them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& x, const RayHit& y) { return x.distance < y.distance; });
    return hits;
}
