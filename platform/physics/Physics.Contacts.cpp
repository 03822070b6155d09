// Contacts: which pairs touch after a step, which of them began in it, and handing those to components.

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace {
// The body a Bullet object moves with (null for static scenery), and whether it is a body without any
// solid collider, which meets nothing.
const void* OwnerKey(const btCollisionObject* object, bool& meetsNothing) {
    meetsNothing = false;
    switch (static_cast<ProxyKind>(object->getUserIndex())) {
        case ProxyKind::Collider:
            return static_cast<const ColliderRecord*>(object->getUserPointer())->builtOwner;
        case ProxyKind::Body: {
            auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
            meetsNothing = body->built.empty();
            return body;
        }
        case ProxyKind::None:
            break;
    }
    meetsNothing = true;
    return nullptr;
}

// A dynamic body's velocity from before the solver stopped it; a kinematic body's from the step itself.
glm::vec3 VelocityOf(const ColliderRecord& record) {
    const BodyRecord* body = record.owner;
    if (!body || !body->rigid || !body->inWorld)
        return glm::vec3(0.0f);
    return body->builtKinematic ? FromBullet(body->rigid->getLinearVelocity()) : body->velocityBeforeStep;
}

// Every enabled component of an active object, read by index: a handler may add components.
template <class F>
void ForEachReceiver(SceneObject& object, F handle) {
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* component = object.components()[i].get();
        if (!component->destroyQueued() && component->isActiveAndEnabled())
            handle(*component);
    }
}

bool Gone(const Collider* collider) {
    return !collider || collider->destroyQueued() || collider->object().destroyQueued();
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    bool aMeetsNothing = false;
    bool bMeetsNothing = false;
    const void* ownerA = OwnerKey(static_cast<btCollisionObject*>(a->m_clientObject), aMeetsNothing);
    const void* ownerB = OwnerKey(static_cast<btCollisionObject*>(b->m_clientObject), bMeetsNothing);
    if (aMeetsNothing || bMeetsNothing)
        return false;
    if (ownerA && ownerB &&
        static_cast<const BodyRecord*>(ownerA)->jointGroup ==
            static_cast<const BodyRecord*>(ownerB)->jointGroup)
        return false;
    return ownerA != ownerB;
}

ColliderRecord* Physics::Impl::RecordAt(const btCollisionObject* object, int childIndex) const {
    switch (static_cast<ProxyKind>(object->getUserIndex())) {
        case ProxyKind::Collider:
            return static_cast<ColliderRecord*>(object->getUserPointer());
        case ProxyKind::Body: {
            auto* body = static_cast<BodyRecord*>(object->getUserPointer());
            if (childIndex >= 0 && childIndex < static_cast<int>(body->built.size()))
                return body->built[childIndex].record;
            return body->built.size() == 1 ? body->built.front().record : nullptr;
        }
        case ProxyKind::None:
            break;
    }
    return nullptr;
}

void Physics::Impl::NoteVelocities() {
    for (auto& record : bodies) {
        if (record->inWorld)
            record->velocityBeforeStep = FromBullet(record->rigid->getLinearVelocity());
    }
}

void Physics::Impl::WriteBack() {
    // Parents before children: writing a parent moves its children, and a child must end where its own body
    // put it, or the next step would take it for a move by hand.
    std::vector<std::pair<int, BodyRecord*>>& order = writeOrder;
    order.clear();
    for (auto& record : bodies) {
        if (!record->inWorld)
            continue;
        int depth = 0;
        for (const Transform* t = record->body->transform().parent(); t; t = t->parent())
            ++depth;
        order.emplace_back(depth, record.get());
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, record] : order) {
        RigidBody& body = *record->body;
        btRigidBody& rigid = *record->rigid;
        if (!record->builtKinematic) {
            btVector3 w = rigid.getAngularVelocity();
            if (w.length() > body.maxAngularVelocity)
                rigid.setAngularVelocity(w.safeNormalize() * body.maxAngularVelocity);
            // A sleeping body has not moved, and nothing moved its object since it was written: writing it
            // again would put it where it is.
            Transform& t = body.transform();
            if (rigid.isActive() || t.moves() != record->writtenMoves) {
                const btTransform& pose = rigid.getWorldTransform();
                t.SetPosition(FromBullet(pose.getOrigin()));
                t.SetRotation(FromBullet(pose.getRotation()));
                record->writtenPosition = t.position();
                record->writtenRotation = t.rotation();
                record->writtenMoves = t.moves();
            }
        }
        body._velocity = FromBullet(rigid.getLinearVelocity());
        body._angularVelocity = FromBullet(rigid.getAngularVelocity());
        body._asleep = !record->builtKinematic && !rigid.isActive();
    }
}

std::vector<BeginEvent> Physics::Impl::CollectBegins() {
    std::unordered_set<PairKey, PairKeyHash> now;
    std::unordered_map<PairKey, std::size_t, PairKeyHash> fresh;
    std::vector<BeginEvent> begins;
    // Only play raises contacts: what happens apart from it stays there.
    int manifolds = play.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = play.dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderRecord* a = RecordAt(manifold->getBody0(), point.m_index0);
            ColliderRecord* b = RecordAt(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b)
                continue;
            PairKey key = a->id < b->id ? PairKey{a->id, b->id} : PairKey{b->id, a->id};
            // A new touch needs real contact; one that goes on holds while Bullet keeps its points, so a
            // resting pair that jitters about zero distance does not begin again and again.
            bool was = touching.contains(key);
            if (!was && point.getDistance() > 0.0f)
                continue;
            now.insert(key);
            if (was)
                continue;
            auto [entry, added] = fresh.try_emplace(key, begins.size());
            if (added) {
                BeginEvent event;
                event.a = a->collider;
                event.b = b->collider;
                event.trigger = a->collider->isTrigger || b->collider->isTrigger;
                event.velocityA = VelocityOf(*a);
                event.velocityB = VelocityOf(*b);
                begins.push_back(std::move(event));
            }
            BeginEvent& event = begins[entry->second];
            // Bullet's normal points from body 1 to body 0: away from the other side for body 0.
            bool aIsBody0 = event.a.get() == a->collider;
            glm::vec3 normal = FromBullet(point.m_normalWorldOnB);
            ContactPoint contact;
            contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.normal = aIsBody0 ? normal : -normal;
            contact.separation = point.getDistance();
            event.contactsOnA.push_back(contact);
        }
    }
    touching = std::move(now);
    return begins;
}

void Physics::Impl::Deliver(const std::vector<BeginEvent>& begins) {
    for (const BeginEvent& event : begins) {
        Collider* a = event.a.get();
        Collider* b = event.b.get();
        if (Gone(a) || Gone(b))
            continue;
        if (event.trigger) {
            ForEachReceiver(a->object(), [&](Component& c) { c.OnTriggerBegin(*b); });
            if (Gone(b))
                continue;
            ForEachReceiver(b->object(), [&](Component& c) { c.OnTriggerBegin(*a); });
            continue;
        }
        Collision onA;
        onA.collider = b;
        onA.object = &b->object();
        onA.ownCollider = a;
        onA.contacts = event.contactsOnA;
        onA.relativeVelocity = event.velocityA - event.velocityB;
        ForEachReceiver(a->object(), [&](Component& c) { c.OnCollisionBegin(onA); });
        // A handler on one side may have destroyed the other; what is going takes no more events.
        if (Gone(b))
            continue;
        Collision onB;
        onB.collider = a;
        onB.object = &a->object();
        onB.ownCollider = b;
        onB.contacts = event.contactsOnA;
        for (ContactPoint& contact : onB.contacts)
            contact.normal = -contact.normal;
        onB.relativeVelocity = event.velocityB - event.velocityA;
        ForEachReceiver(b->object(), [&](Component& c) { c.OnCollisionBegin(onB); });
    }
}
