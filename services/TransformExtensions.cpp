/*
 * Collects tagged objects below a transform by recursion, each call building its own list and the
 * caller appending it to the result.
 */
#include "services/TransformExtensions.h"

#include "platform/scene/SceneObject.h"

std::vector<SceneObject*> TransformExtensions::FindObjectsWithTag(const Transform& parent,
                                                                  std::string_view tag) {
    std::vector<SceneObject*> found;
    for (int i = 0; i < parent.childCount(); ++i) {
        Transform& child = parent.GetChild(i);
        if (child.object().tag == tag)
            found.push_back(&child.object());
        // A child that matched is still searched, so tagged objects nested under one another are
        // both listed.
        if (child.childCount() > 0) {
            auto below = FindObjectsWithTag(child, tag);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}
