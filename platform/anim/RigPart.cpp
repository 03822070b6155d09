/*
 * Links each rig part to an object name and finds that object by a recursive search that tests a
 * child before going below it.
 */
#include "platform/anim/RigPart.h"

#include <array>

#include "platform/scene/SceneObject.h"

namespace {
SceneObject* FindNamedBelow(SceneObject& root, std::string_view name) {
    for (Transform* child : root.transform.children()) {
        if (child->object().name == name)
            return &child->object();
        if (SceneObject* found = FindNamedBelow(child->object(), name))
            return found;
    }
    return nullptr;
}
}  // namespace

std::string_view RigPartName(RigPart part) {
    // Indexed by the enum's value, so the order must match RigPart: ArmL is 4 and names[4] is
    // "ArmL".
    static constexpr std::array<std::string_view, rigPartCount> names = {"",     "Hips", "Body", "Head",
                                                                         "ArmL", "ArmR", "LegL", "LegR"};
    return names[static_cast<std::size_t>(part)];
}

SceneObject* FindRigPart(SceneObject& rigRoot, RigPart part) {
    return part == RigPart::Root ? &rigRoot : FindNamedBelow(rigRoot, RigPartName(part));
}
