/*
 * Screen arithmetic with y growing upwards: an extent is kept relative to its point, and Placed
 * turns it into the area that is tested against the labels.
 */
#include "characters/ScreenFit.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

Rect ScreenFit::Placed(const Rect& extent, glm::vec2 at) {
    return Rect{at.x + extent.x, at.y + extent.y, extent.width, extent.height};
}

glm::vec2 ScreenFit::KeepInside(glm::vec2 at, const Rect& extent, const Rect& bounds) {
    auto axis = [](float p, float low, float high, float lowBound, float highBound) {
        float least = lowBound - low;
        float most = highBound - high;
        // An extent from -30 to 30 in bounds 0 to 100 allows 30 to 70, so 10 becomes 30. Too large
        // an extent puts least above most, which clamp does not accept, hence the midpoint.
        return least > most ? (least + most) * 0.5f : std::clamp(p, least, most);
    };
    return {axis(at.x, extent.x, extent.xMax(), bounds.x, bounds.xMax()),
            axis(at.y, extent.y, extent.yMax(), bounds.y, bounds.yMax())};
}

bool ScreenFit::CoversALabel(const Rect& area, const std::vector<Ref<UiRect>>& labels) {
    for (const Ref<UiRect>& label : labels) {
        if (label && label->object().activeInHierarchy() && area.Overlaps(label->screenRect()))
            return true;
    }
    return false;
}

glm::vec2 ScreenFit::Beneath(glm::vec2 at, const Rect& extent, const std::vector<Ref<UiRect>>& labels,
                             float gap) {
    // One label can hang under another, so clearing one may land on the next: a pass per label at most.
    for (std::size_t pass = 0; pass <= labels.size(); ++pass) {
        bool moved = false;
        for (const Ref<UiRect>& label : labels) {
            if (!label || !label->object().activeInHierarchy())
                continue;
            Rect covered = label->screenRect();
            if (Placed(extent, at).Overlaps(covered)) {
                // The extent's top ends `gap` below the label: with covered.y 100, gap 2 and yMax
                // 10, at.y becomes 88.
                at.y = covered.y - gap - extent.yMax();
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    return at;
}
