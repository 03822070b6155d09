#pragma once

#include <memory>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

class Mesh;

// Rounds its object's mesh when the object is created: the mesh renderer's mesh (and the mesh holder's,
// if there is one) is replaced by that mesh after `iterations` Catmull-Clark steps, with one smooth normal
// per point. A low-poly cage thus loads as a soft shape. The smoothed mesh is made once per source mesh
// and step count and then shared, so every copy of a template (six bots of one rig) reuses it.
class SmoothMesh : public Component {
public:
    int iterations = 2;  // 0 keeps the mesh as it is

    static void Describe(FieldTable<SmoothMesh>& t);
    void OnCreate() override;

    // `source` after `iterations` steps, from the shared store when it was smoothed before.
    static std::shared_ptr<Mesh> Smoothed(const std::shared_ptr<Mesh>& source, int iterations);
};
