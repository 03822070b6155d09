#pragma once

#include <memory>

#include "platform/mesh/Mesh.h"
#include "platform/scene/Component.h"

// Gives a scene object its mesh: an engine mesh that may be shared with other objects and is
// replaced whole, never edited in place, so every holder of the old one keeps seeing it unchanged.
class MeshHolder : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;  // empty until a mesh is set
};
