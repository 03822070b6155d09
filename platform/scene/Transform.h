#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

class SceneObject;

// Where an object sits: its placement relative to its parent (position, rotation, scale) and its place
// in the hierarchy. Local +Z is forward, +Y up and +X right; world placement is derived on demand and kept
// until the object or one of its ancestors moves.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _object(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return _object; }

    glm::vec3 localPosition() const { return _localPosition; }
    glm::quat localRotation() const { return _localRotation; }
    glm::vec3 localScale() const { return _localScale; }
    void SetLocalPosition(glm::vec3 p) {
        _localPosition = p;
        Moved();
    }
    void SetLocalRotation(glm::quat r) {
        _localRotation = glm::normalize(r);
        Moved();
    }
    void SetLocalScale(glm::vec3 s) {
        _localScale = s;
        Moved();
    }

    // World placement.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(glm::vec3 worldPosition);
    void SetRotation(glm::quat worldRotation);
    glm::vec3 eulerAngles() const;  // world rotation as degrees, applied z, then x, then y
    void SetEulerAngles(glm::vec3 degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }

    // Turns the object so that its forward axis points at `target`, keeping `worldUp` as close to up as it
    // can.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const { return _parent; }
    // Moves the object under `newParent` (null: the top level). With `keepWorld` the object stays where it
    // is in the world; otherwise its local placement is kept and it moves with its new parent.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const { return *_children.at(index); }
    const std::vector<Transform*>& children() const { return _children; }
    // The first direct child with that name, or null.
    Transform* Child(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Grows whenever the world placement may have changed since it was last read, so a caller that kept a
    // placement it read can tell it is still current when this number is unchanged.
    std::uint64_t moves() const { return _moves; }

private:
    // Forgets the kept world matrix here and below. A kept matrix implies kept ones all the way up, so a
    // subtree already forgotten needs no visit.
    void Moved();

    SceneObject& _object;
    std::uint64_t _moves = 0;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable glm::mat4 _world{1.0f};
    mutable bool _worldKept = false;
    // World rotation and scale, kept like the matrix: physics and the game ask for them many times a step.
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldScale{1.0f};
    mutable bool _rotationKept = false;
    mutable bool _scaleKept = false;
};

// Degrees applied z, then x, then y, the convention of every rotation written in a template.
glm::quat EulerDegrees(glm::vec3 degrees);
glm::vec3 ToEulerDegrees(glm::quat rotation);
