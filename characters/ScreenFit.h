#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/ui/Rect.h"

class UiRect;

// Keeping something drawn over the arena whole on the screen: a point with an extent round it is moved
// inside a rectangle, and down from under the interface labels it must not cover.
struct ScreenFit {
    // `extent` (relative to a point) placed at `at`.
    static Rect Placed(const Rect& extent, glm::vec2 at);
    // Moves `at` so that `extent` placed there lies inside `bounds`; centred where it cannot fit.
    static glm::vec2 KeepInside(glm::vec2 at, const Rect& extent, const Rect& bounds);
    // Whether `area` covers any active label of `labels`.
    static bool CoversALabel(const Rect& area, const std::vector<Ref<UiRect>>& labels);
    // Moves `at` down until `extent` placed there covers none of `labels`, each left `gap` pixels above
    // it; the labels hang from the top of the screen, so down is the way out from under them.
    static glm::vec2 Beneath(glm::vec2 at, const Rect& extent, const std::vector<Ref<UiRect>>& labels,
                             float gap);
};
