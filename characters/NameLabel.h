#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

class Camera;
class WorldText;

// A character's name over its head, kept whole inside the screen's safe area and out from under the
// interface labels named in `avoid`: where the name would leave the screen or slip under a label it is
// moved just enough, at the same depth, and back over the head once there is room. Only the picture
// needs it; a run without one leaves the label where the template put it.
class NameLabel : public Component {
public:
    std::vector<std::string> avoid;  // names of the interface labels a name must not cover

    static void Describe(FieldTable<NameLabel>& t) { t.Field("avoid", &NameLabel::avoid); }

    void OnFirstFrame() override;
    void OnFrame() override;

    // The screen point the name's centre goes to for a head at screen point `head` (z the depth), and
    // the name's extent round it.
    glm::vec2 Place(glm::vec3 head, const Rect& extent);

private:
    glm::vec3 _overHead{0.0f};  // the label's place over the head, in its parent's space
    Ref<Camera> _camera;
    Ref<WorldText> _text;
    std::vector<Ref<UiRect>> _labels;
};
