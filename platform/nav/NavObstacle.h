#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class NavSurface;
template <class T>
class FieldTable;

// A body that moves by other means than the surface (the player's, steered by physics) and that the
// agents of the surface must treat as one of their own: they steer round it as it stands and moves, and
// none of them ever steps closer to it than their radius and its own together. The surface never moves
// the body itself. It joins the nearest built surface at its first frame, as an agent does, and counts
// only while it is active and within reach of that surface.
class NavObstacle : public Component {
public:
    ~NavObstacle() override;

    float radius = 0.4f;  // kept clear by every agent, on top of the agent's own radius
    float height = 1.8f;

    // The surface the body stands on, or null while it has none.
    NavSurface* surface();

    void OnFirstFrame() override;
    void OnDestroyed() override;
    static void Describe(FieldTable<NavObstacle>& t);

private:
    friend class NavSurface;
    bool Bind();
    void Leave();

    Ref<NavSurface> _surface;
};
