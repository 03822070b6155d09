#include "platform/anim/RagdollController.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <utility>

#include "platform/anim/AnimationController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace {
// The volume a part gets when it brings no collider of its own, for a rig built as RigPart shows: the
// torso, the head and the hips stand up from their pivots, the limbs hang down from theirs.
struct StockBox {
    glm::vec3 size;
    glm::vec3 center;
};
StockBox StockBoxOf(RigPart part) {
    switch (part) {
        case RigPart::Hips:
            return {{0.4f, 0.2f, 0.25f}, {0.0f, 0.0f, 0.0f}};
        case RigPart::Body:
            return {{0.45f, 0.55f, 0.3f}, {0.0f, 0.3f, 0.0f}};
        case RigPart::Head:
            return {{0.35f, 0.35f, 0.35f}, {0.0f, 0.18f, 0.0f}};
        case RigPart::ArmL:
        case RigPart::ArmR:
            return {{0.12f, 0.5f, 0.12f}, {0.0f, -0.25f, 0.0f}};
        case RigPart::LegL:
        case RigPart::LegR:
            return {{0.15f, 0.8f, 0.15f}, {0.0f, -0.4f, 0.0f}};
        case RigPart::Root:
            break;
    }
    return {{0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, 0.0f}};
}

template <class T, class F>
void ForEachInSubtree(SceneObject& root, F&& visit) {
    for (T* component : root.GetAll<T>())
        visit(*component);
    for (Transform* child : root.transform.children())
        ForEachInSubtree<T>(child->object(), visit);
}

const int ragdollLayer = Layers::Index("Ragdoll");
}  // namespace

RigidBody* RagdollController::rootBody() const {
    return _body.get();
}

void RagdollController::SetState(RagdollState next) {
    if (next == _state)
        return;
    switch (next) {
        case RagdollState::Dead:
            if (_body) {
                HoldStill(false);
            } else {
                Die();
            }
            break;
        case RagdollState::Frozen:
            if (_body) {
                HoldStill(true);
            } else {
                SetAnimationEnabled(false);
            }
            break;
        case RagdollState::Alive:
            Revive();
            break;
    }
    _state = next;
}

void RagdollController::SetAnimationEnabled(bool enabled) {
    ForEachInSubtree<AnimationController>(object(),
                                          [enabled](AnimationController& c) { c.enabled = enabled; });
}

void RagdollController::Die() {
    SetAnimationEnabled(false);
    SceneObject* rootPart = FindRigPart(object(), RigPart::Hips);
    if (!rootPart)
        rootPart = FindRigPart(object(), RigPart::Body);
    if (!rootPart)
        return;
    std::vector<std::pair<RigPart, SceneObject*>> parts;
    for (int i = 1; i < rigPartCount; ++i) {
        auto kind = static_cast<RigPart>(i);
        if (SceneObject* part = FindRigPart(object(), kind))
            parts.emplace_back(kind, part);
    }
    auto isPart = [&parts](const SceneObject& o) {
        return std::any_of(parts.begin(), parts.end(), [&o](const auto& p) { return p.second == &o; });
    };
    RigidBody* ownBody = rootPart->Get<RigidBody>();

    // the character's own volumes step aside, so they do not fight the body that replaces them
    ForEachInSubtree<Collider>(object(), [&](Collider& c) {
        if (!c.isTrigger && c.enabled && !isPart(c.object())) {
            c.enabled = false;
            _silenced.emplace_back(c);
        }
    });
    ForEachInSubtree<RigidBody>(object(), [&](RigidBody& b) {
        if (!b.isKinematic && &b != ownBody) {
            b.isKinematic = true;
            _stilled.emplace_back(b);
        }
    });

    // the parts: the root out to the rig root, the others gathered beneath it, each with a volume
    for (auto [kind, part] : parts) {
        HandedPart handed;
        handed.part = part;
        handed.parent = part->transform.parent() ? &part->transform.parent()->object() : nullptr;
        handed.localPosition = part->transform.localPosition();
        handed.localRotation = part->transform.localRotation();
        handed.layer = part->layer;
        if (part == rootPart) {
            part->transform.SetParent(&transform(), true);
        } else if (!part->transform.IsChildOf(rootPart->transform)) {
            part->transform.SetParent(&rootPart->transform, true);
        }
        part->layer = ragdollLayer;
        if (Collider* own = part->Get<Collider>()) {
            handed.collider = own;
            handed.colliderWasEnabled = own->enabled;
            own->enabled = true;
        } else {
            StockBox box = StockBoxOf(kind);
            auto& added = part->Add<BoxCollider>();
            added.size = box.size;
            added.center = box.center;
            handed.collider = &added;
            handed.colliderAdded = true;
        }
        if (part == rootPart) {
            _parts.insert(_parts.begin(), handed);
        } else {
            _parts.push_back(handed);
        }
    }

    if (ownBody) {
        _bodyWasKinematic = ownBody->isKinematic;
        ownBody->isKinematic = false;
        _body = ownBody;
    } else {
        _body = &rootPart->Add<RigidBody>();
        _bodyAdded = true;
    }
    _body->mass = mass;
}

void RagdollController::HoldStill(bool still) {
    _body->isKinematic = still;
}

void RagdollController::Revive() {
    // the parts back where they hung, in reverse so each parent is in place before its children
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
        SceneObject* part = it->part.get();
        if (!part)
            continue;
        SceneObject* parent = it->parent.get();
        part->transform.SetParent(parent ? &parent->transform : nullptr, false);
        part->transform.SetLocalPosition(it->localPosition);
        part->transform.SetLocalRotation(it->localRotation);
        part->layer = it->layer;
        if (Collider* c = it->collider.get()) {
            if (it->colliderAdded) {
                scene().Destroy(*c);
            } else {
                c->enabled = it->colliderWasEnabled;
            }
        }
    }
    _parts.clear();
    if (RigidBody* body = _body.get()) {
        if (_bodyAdded) {
            scene().Destroy(*body);
        } else {
            body->isKinematic = _bodyWasKinematic;
        }
    }
    _body = nullptr;
    _bodyAdded = false;
    for (auto& c : _silenced) {
        if (c)
            c->enabled = true;
    }
    for (auto& b : _stilled) {
        if (b)
            b->isKinematic = false;
    }
    _silenced.clear();
    _stilled.clear();
    SetAnimationEnabled(true);
}
