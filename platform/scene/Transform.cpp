/*
 * Stores each placement relative to the parent and composes world matrix, rotation and scale up
 * the parent chain when asked, keeping the results. World setters convert their argument into the
 * parent's space, store it as local and call Moved, which drops kept results through the subtree.
 * Reparenting uses the same setters and then lets the owning object refresh its active state.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "math/SimMath.h"
#include "math/SimRotation.h"
#include "platform/scene/SceneObject.h"

glm::quat EulerDegrees(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    return SimMath::AngleAxis(r.y, glm::vec3(0, 1, 0)) * SimMath::AngleAxis(r.x, glm::vec3(1, 0, 0)) *
           SimMath::AngleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(glm::quat q) {
    // Inverse of EulerDegrees: R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine slightly past 1, outside the domain of arcsine.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = SimMath::Asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = SimMath::Atan2(m[2][0], m[2][2]);
        z = SimMath::Atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same
        // axis, so z is set to 0 and y takes the whole turn.
        y = SimMath::Atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Angles are reported from 0 up to 360: a pitch of -90 comes back as 270.
        if (d[i] < 0.0f)
            d[i] += 360.0f;
    }
    return d;
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (!_worldKept) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        // Asking the parent makes it keep its matrix too, which is the rule Moved relies on to
        // stop early.
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _worldKept = true;
    }
    return _world;
}

void Transform::Moved() {
    // Counted before the early return: a move here is news to this object even when nothing was kept.
    ++_moves;
    // A child keeps nothing its parent does not, so a parent with nothing kept has nothing to pass on.
    if (!_worldKept && !_rotationKept && !_scaleKept)
        return;
    _worldKept = false;
    _rotationKept = false;
    _scaleKept = false;
    for (Transform* child : _children)
        child->Moved();
}

// Needs only the parent's matrix: local (1, 0, 0) under an unrotated parent at (10, 0, 0) with
// scale 2 gives (12, 0, 0).
glm::vec3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

glm::quat Transform::rotation() const {
    if (!_rotationKept) {
        _worldRotation = _parent ? _parent->rotation() * _localRotation : _localRotation;
        _rotationKept = true;
    }
    return _worldRotation;
}

// Multiplies scales axis by axis and ignores rotation, so it only approximates the matrix when a
// turned child sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    if (!_scaleKept) {
        _worldScale = _parent ? _parent->lossyScale() * _localScale : _localScale;
        _scaleKept = true;
    }
    return _worldScale;
}

void Transform::SetPosition(glm::vec3 worldPosition) {
    _localPosition = _parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition;
    Moved();
}

void Transform::SetRotation(glm::quat worldRotation) {
    worldRotation = glm::normalize(worldRotation);
    // Undoes the parent's turn: a world yaw of 90 under a parent yawed 30 stores a local yaw of
    // 60.
    _localRotation =
        _parent ? glm::normalize(glm::inverse(_parent->rotation()) * worldRotation) : worldRotation;
    Moved();
}

glm::vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(EulerDegrees(degrees));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 direction = target - position();
    // A target closer than a millionth of a unit gives no usable direction, so the rotation stays
    // as it is.
    if (glm::dot(direction, direction) < 1e-12f)
        return;
    direction = glm::normalize(direction);
    glm::vec3 up = worldUp;
    // An up vector nearly parallel to the direction cannot fix the roll; with the default up, this
    // happens when looking straight up or down.
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f)
        up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(direction, up));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == _parent)
        return;
    // Read before relinking, because these values resolve through the old parent.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    _parent = newParent;
    if (_parent)
        _parent->_children.push_back(this);
    Moved();
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        glm::vec3 parentScale = _parent ? _parent->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i) {
            // Under a collapsed parent no local scale reproduces the world scale; keep the local one.
            if (parentScale[i] != 0.0f)
                _localScale[i] = worldScale[i] / parentScale[i];
        }
        Moved();
    }
    _object.HierarchyChanged();
}

Transform* Transform::Child(std::string_view name) const {
    for (Transform* child : _children) {
        if (child->_object.name == name)
            return child;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor)
            return true;
    }
    return false;
}
