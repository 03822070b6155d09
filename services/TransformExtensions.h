#pragma once

#include <string_view>
#include <vector>

class SceneObject;
class Transform;

// Searches below a transform.
class TransformExtensions {
public:
    // Every descendant of `parent` whose tag equals `tag`, depth-first: a child before its own descendants,
    // all of an earlier child's before a later sibling. `parent` itself is never listed.
    static std::vector<SceneObject*> FindObjectsWithTag(const Transform& parent, std::string_view tag);
};
