/*
 * Builds the tweens that animate a transform's position, rotation or scale. Each public helper
 * ends in To, directly or through another overload or a private helper; To enlists the tween with
 * the runner, whose Advance then steps it. The getter runs when the tween begins, not when the
 * helper is called, so the start is whatever the transform holds by then. SetTarget matters to
 * every one of them: Advance ends a tween whose target is lost before it would call the lambdas
 * and their raw pointer.
 */
#include <memory>

#include "platform/scene/SceneObject.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/TweenRunner.h"

// The transform helpers: each is a value tween over the transform, bound to the transform's object so
// that the raw transform pointer is never used after the object is gone.

ValueTweenHandle<glm::vec3> TweenRunner::Scale(Transform& transform, glm::vec3 scale, float duration) {
    Transform* t = &transform;
    return To<glm::vec3>([t] { return t->localScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); }, scale,
                         duration)
        .SetTarget(transform.object());
}

ValueTweenHandle<glm::vec3> TweenRunner::Scale(Transform& transform, float uniformScale, float duration) {
    // The start may still be uneven, as each component runs by itself: from (1, 2, 4) to 2,
    // halfway on a linear ease is (1.5, 2, 3).
    return Scale(transform, glm::vec3(uniformScale), duration);
}

// Writes all three components on every step, so it does not mix with a single-axis move on the
// same transform: the one later in the runner's list wins.
ValueTweenHandle<glm::vec3> TweenRunner::Move(Transform& transform, glm::vec3 position, float duration) {
    Transform* t = &transform;
    return To<glm::vec3>([t] { return t->position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, position,
                         duration)
        .SetTarget(transform.object());
}

ValueTweenHandle<glm::vec3> TweenRunner::LocalMove(Transform& transform, glm::vec3 position, float duration) {
    Transform* t = &transform;
    return To<glm::vec3>([t] { return t->localPosition(); }, [t](glm::vec3 p) { t->SetLocalPosition(p); },
                         position, duration)
        .SetTarget(transform.object());
}

// `axis` indexes the glm vector (0 x, 1 y, 2 z) and is not range-checked; `local` must pick the
// same space for reading and writing, hence the paired lambdas.
ValueTweenHandle<float> TweenRunner::AxisMove(Transform& transform, int axis, float value, float duration,
                                              bool local) {
    Transform* t = &transform;
    // the other two axes are re-read on every step so that moves along different axes can run together
    auto read = [t, local] { return local ? t->localPosition() : t->position(); };
    auto write = [t, local](glm::vec3 p) { local ? t->SetLocalPosition(p) : t->SetPosition(p); };
    return To<float>([read, axis] { return read()[axis]; },
                     [read, write, axis](float v) {
                         // With the position at (1, 2, 3), axis 1 and v = 5, this writes (1, 5,
                         // 3).
                         glm::vec3 p = read();
                         p[axis] = v;
                         write(p);
                     },
                     value, duration)
        .SetTarget(transform.object());
}

ValueTweenHandle<float> TweenRunner::MoveX(Transform& transform, float x, float duration) {
    return AxisMove(transform, 0, x, duration, false);
}
ValueTweenHandle<float> TweenRunner::MoveY(Transform& transform, float y, float duration) {
    return AxisMove(transform, 1, y, duration, false);
}
ValueTweenHandle<float> TweenRunner::MoveZ(Transform& transform, float z, float duration) {
    return AxisMove(transform, 2, z, duration, false);
}
ValueTweenHandle<float> TweenRunner::LocalMoveX(Transform& transform, float x, float duration) {
    return AxisMove(transform, 0, x, duration, true);
}
ValueTweenHandle<float> TweenRunner::LocalMoveY(Transform& transform, float y, float duration) {
    return AxisMove(transform, 1, y, duration, true);
}
ValueTweenHandle<float> TweenRunner::LocalMoveZ(Transform& transform, float z, float duration) {
    return AxisMove(transform, 2, z, duration, true);
}

ValueTweenHandle<glm::quat> TweenRunner::Rotate(Transform& transform, glm::quat rotation, float duration) {
    Transform* t = &transform;
    // Steps go through glm::slerp, which takes the shorter arc: a target 270 degrees away is
    // reached by turning 90 degrees the other way.
    return To<glm::quat>([t] { return t->rotation(); }, [t](glm::quat r) { t->SetRotation(r); }, rotation,
                         duration)
        .SetTarget(transform.object());
}

ValueTweenHandle<glm::quat> TweenRunner::Rotate(Transform& transform, glm::vec3 eulerDegrees,
                                                float duration) {
    // The angles become one orientation before the tween is made, so whole turns are lost: 360
    // degrees about z from no rotation shows no turn. LocalRotateBy keeps them.
    return Rotate(transform, EulerDegrees(eulerDegrees), duration);
}

ValueTweenHandle<glm::quat> TweenRunner::LocalRotate(Transform& transform, glm::quat rotation,
                                                     float duration) {
    Transform* t = &transform;
    return To<glm::quat>([t] { return t->localRotation(); }, [t](glm::quat r) { t->SetLocalRotation(r); },
                         rotation, duration)
        .SetTarget(transform.object());
}

ValueTweenHandle<glm::quat> TweenRunner::LocalRotate(Transform& transform, glm::vec3 eulerDegrees,
                                                     float duration) {
    return LocalRotate(transform, EulerDegrees(eulerDegrees), duration);
}

// Tweens a plain number from 0 to 1 and scales the angles by it before making a rotation, so turns
// past 180 degrees survive: (0, 0, -360) is -90 about z at 0.25 and -180 at 0.5. The returned
// handle type offers no From; a start given that way would skip the getter that fills `start`.
TweenHandle TweenRunner::LocalRotateBy(Transform& transform, glm::vec3 eulerDegrees, float duration) {
    Transform* t = &transform;
    // the tweened value is the part of the turn made so far; the getter runs once, at the start
    auto start = std::make_shared<glm::quat>();
    return To<float>(
               [t, start] {
                   *start = t->localRotation();
                   return 0.0f;
               },
               [t, start, eulerDegrees](float part) {
                   // Each step is computed from the stored start, not from the previous step, so
                   // rounding does not build up, and other writes to the local rotation meanwhile
                   // are overwritten. Multiplying on the right makes the turn happen about the
                   // object's own starting axes.
                   t->SetLocalRotation(*start * EulerDegrees(eulerDegrees * part));
               },
               1.0f, duration)
        .SetTarget(transform.object());
}

TweenHandle TweenRunner::PathMove(Transform& transform, std::vector<glm::vec3> points, float duration,
                                  bool closed, int resolution, bool local) {
    Transform* t = &transform;
    // The getter and setter hold separate captures, so they share this outer pointer; the inner
    // one stays empty until the getter has run, and the setter dereferences it unchecked.
    auto path = std::make_shared<std::unique_ptr<CatmullRomPath>>();
    // the path is laid when the tween begins, from wherever the object is then
    return To<float>(
               [t, path, points = std::move(points), closed, resolution, local] {
                   std::vector<glm::vec3> through;
                   through.reserve(points.size() + 1);
                   // The start is read in the same space as `points`; three points give a path
                   // through four.
                   through.push_back(local ? t->localPosition() : t->position());
                   through.insert(through.end(), points.begin(), points.end());
                   *path = std::make_unique<CatmullRomPath>(std::move(through), closed, resolution);
                   return 0.0f;
               },
               [t, path, local](float along) {
                   // An overshooting ease can take `along` outside 0..1, and it is passed on as it
                   // is.
                   glm::vec3 p = (*path)->PointAt(along);
                   local ? t->SetLocalPosition(p) : t->SetPosition(p);
               },
               1.0f, duration)
        .SetTarget(transform.object());
}

TweenHandle TweenRunner::Path(Transform& transform, std::vector<glm::vec3> points, float duration,
                              bool closed, int resolution) {
    return PathMove(transform, std::move(points), duration, closed, resolution, false);
}

TweenHandle TweenRunner::LocalPath(Transform& transform, std::vector<glm::vec3> points, float duration,
                                   bool closed, int resolution) {
    return PathMove(transform, std::move(points), duration, closed, resolution, true);
}
