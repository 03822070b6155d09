/*
 * Keeps a collider registered with the engine's physics between creation and destruction, and
 * turns its shape into world-space triangles. A non-null physics pointer marks it as registered,
 * and both ways of teardown go through Leave. For triangles, the derived class's Shape supplies
 * dimensions with scale already applied, a local mesh is built from them, and only then come the
 * centre offset, rotation and position.
 */
#include "platform/physics/Collider.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "math/SimMath.h"
#include "platform/engine/Engine.h"
#include "platform/physics/RigidBody.h"

namespace {
// A ring of `segments` points around `axis` (a unit basis vector index), at `offset` along it.
void AppendRing(std::vector<glm::vec3>& out, int axis, float ringRadius, float offset, int segments) {
    for (int i = 0; i < segments; ++i) {
        float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 p(0.0f);
        // The other two axes follow cyclically: for axis 1 the cosine goes to z and the sine to x.
        p[(axis + 1) % 3] = ringRadius * SimMath::Cos(angle);
        p[(axis + 2) % 3] = ringRadius * SimMath::Sin(angle);
        p[axis] = offset;
        out.push_back(p);
    }
}

// A closed body of revolution around `axis` through the given (radius, offset) rings: a coarse sphere or
// capsule. Navigation only needs the rough volume.
void AppendRevolved(std::vector<glm::vec3>& local, std::vector<int>& tris, int axis,
                    const std::vector<glm::vec2>& profile, int segments) {
    // The lists may already hold geometry, so indices count from here.
    int base = static_cast<int>(local.size());
    for (glm::vec2 ring : profile)
        AppendRing(local, axis, ring.x, ring.y, segments);
    int rings = static_cast<int>(profile.size());
    for (int r = 0; r + 1 < rings; ++r) {
        for (int i = 0; i < segments; ++i) {
            int a = base + r * segments + i;
            // The modulo joins the last segment to the first; with 12 segments, point 11 pairs
            // with point 0.
            int b = base + r * segments + (i + 1) % segments;
            int c = a + segments;
            int d = b + segments;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
    }
    // Caps close the ends so the volume is watertight.
    for (int end = 0; end < 2; ++end) {
        int ring = end == 0 ? 0 : rings - 1;
        glm::vec3 tip(0.0f);
        // The tip lies level with its end ring, giving a flat cap. The two tips are the last
        // vertices appended, lower end first, which callers rely on to move them out to the poles.
        tip[axis] = profile[ring].y;
        int tipIndex = static_cast<int>(local.size());
        local.push_back(tip);
        for (int i = 0; i < segments; ++i) {
            int a = base + ring * segments + i;
            int b = base + ring * segments + (i + 1) % segments;
            if (end == 0)
                tris.insert(tris.end(), {tipIndex, a, b});
            else
                tris.insert(tris.end(), {tipIndex, b, a});
        }
    }
}
}  // namespace

Collider::~Collider() {
    Leave();
}

void Collider::OnCreate() {
    _physics = &engine().physics;
    // An id once given is kept if this runs again, so contact pairs keyed by it still match.
    if (_id == 0)
        _id = _physics->NewColliderId();
    _physics->Add(*this);
}

void Collider::OnDestroyed() {
    Leave();
}

void Collider::Leave() {
    // Clearing the pointer afterwards makes a second call do nothing, as when the destructor
    // follows OnDestroyed.
    if (_physics)
        _physics->Remove(*this);
    _physics = nullptr;
}

RigidBody* Collider::attachedRigidBody() const {
    return object().FindInAncestors<RigidBody>();
}

bool Collider::isLive() const {
    // The object is asked as well, since it can be queued for destruction while the component
    // itself is not.
    return enabled && !destroyQueued() && object().activeInHierarchy() && !object().destroyQueued();
}

void Collider::AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    const Transform& t = transform();
    ColliderShape shape = Shape(t.lossyScale());
    std::vector<glm::vec3> local;
    std::vector<int> tris;
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 h = shape.halfExtents;
            // Bits 0, 1 and 2 of the corner number pick the positive side on x, y and z: corner 5
            // is (+, -, +). The index table depends on this numbering.
            for (int i = 0; i < 8; ++i)
                local.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
            // Two triangles per face, wound outwards.
            tris = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
            break;
        }
        case ColliderShape::Kind::Sphere: {
            std::vector<glm::vec2> profile;
            // Five rings, 30 degrees apart, leave out the poles, where a ring would shrink to a
            // point.
            for (int r = 1; r < 6; ++r) {
                float a = glm::pi<float>() * static_cast<float>(r) / 6.0f;
                profile.emplace_back(shape.radius * SimMath::Sin(a), -shape.radius * SimMath::Cos(a));
            }
            AppendRevolved(local, tris, 1, profile, 12);
            // With 60 ring points, vertex 60 becomes the bottom pole and 61 the top.
            for (std::size_t i = local.size() - 2; i < local.size(); ++i)
                local[i].y = i + 1 == local.size() ? shape.radius : -shape.radius;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            // Half the straight part: height 2 and radius 0.5 give 0.5, so the tips lie at -1 and
            // 1. A height below the diameter gives 0, leaving a sphere.
            float half = std::max(shape.height * 0.5f - shape.radius, 0.0f);
            std::vector<glm::vec2> profile;
            for (int r = 1; r <= 3; ++r) {
                float a = glm::half_pi<float>() * static_cast<float>(r) / 3.0f;
                profile.emplace_back(shape.radius * SimMath::Sin(a), -half - shape.radius * SimMath::Cos(a));
            }
            for (int r = 3; r >= 1; --r) {
                float a = glm::half_pi<float>() * static_cast<float>(r) / 3.0f;
                profile.emplace_back(shape.radius * SimMath::Sin(a), half + shape.radius * SimMath::Cos(a));
            }
            AppendRevolved(local, tris, shape.axis, profile, 12);
            local[local.size() - 2][shape.axis] = -half - shape.radius;
            local[local.size() - 1][shape.axis] = half + shape.radius;
            break;
        }
        case ColliderShape::Kind::Mesh:
            local = shape.vertices;
            tris = shape.indices;
            break;
    }
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    // Indices are shifted past the vertices already in the caller's list: after a box's 8, local
    // index 2 becomes 10.
    int base = static_cast<int>(vertices.size());
    for (glm::vec3 p : local)
        vertices.push_back(position + rotation * (shape.center + p));
    for (int index : tris)
        indices.push_back(base + index);
}
