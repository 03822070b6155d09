#pragma once

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

// A soft round shadow on the ground straight below its object: a dark disc, darkest in the middle, found
// by a ray down to the first solid scenery (walls and floors, not characters or triggers). It spreads and
// fades as its object rises, and shows nothing when there is no ground within `reach`. The renderer
// draws it over the solid scene and under every blended thing.
class BlobShadow : public Component {
public:
    float radius = 0.5f;    // on the ground, with the object standing on it
    float strength = 0.5f;  // opacity in the middle, with the object standing on the ground
    float reach = 12.0f;    // how far below the object the ground may be
    float lift = 0.5f;      // the ray starts this far above the object, so feet on the ground find it

    static void Describe(FieldTable<BlobShadow>& t);
};
