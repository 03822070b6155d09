#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/util/Color.h"

struct Sprite;

// A sprite on a flat rectangle in its object's local x-y plane, centred on the object, seen from both
// sides, tinted and blended by its colour (alpha included) and fogged like the scene. Ground marks lie
// flat by turning the object 90 degrees about x. Sprites are drawn after the solid scene, by sorting
// order, then farthest first.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;  // none: a plain rectangle of the colour
    Color color = Color::White();
    glm::vec2 size{1.0f};  // world units at scale 1
    int sortingOrder = 0;

    static void Describe(FieldTable<SpriteRenderer>& t);
};
