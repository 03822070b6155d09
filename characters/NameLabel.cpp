#include "characters/NameLabel.h"

#include <algorithm>
#include <cmath>

#include "characters/ScreenFit.h"
#include "math/SimMath.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldText.h"

namespace {
// Room kept between a name and the label it clears, in screen pixels.
constexpr float labelGap = 2.0f;
}  // namespace

void NameLabel::OnFirstFrame() {
    _overHead = transform().localPosition();
    _camera = Camera::Main(scene());
    _text = object().Get<WorldText>();
    // The interface is built before any level, so the labels are there to be found, shown or not.
    for (const auto& other : scene().objects()) {
        if (other->destroyQueued() || std::find(avoid.begin(), avoid.end(), other->name) == avoid.end())
            continue;
        if (auto* rect = other->Get<UiRect>())
            _labels.emplace_back(rect);
    }
}

glm::vec2 NameLabel::Place(glm::vec3 head, const Rect& extent) {
    Rect safe = engine().display.safeArea();
    glm::vec2 at = ScreenFit::KeepInside(glm::vec2(head), extent, safe);
    if (ScreenFit::CoversALabel(ScreenFit::Placed(extent, at), _labels))
        at = ScreenFit::KeepInside(ScreenFit::Beneath(at, extent, _labels, labelGap), extent, safe);
    return at;
}

void NameLabel::OnFrame() {
    if (!engine().pictures || !_camera || !_text)
        return;
    Transform* parent = transform().parent();
    glm::vec3 overHead = parent ? parent->TransformPoint(_overHead) : _overHead;
    glm::vec3 head = _camera->WorldToScreenPoint(overHead);
    if (head.z <= _camera->nearClipPlane || _text->text.empty()) {
        transform().SetPosition(overHead);
        return;
    }
    // The name is drawn `size` world units to the em at its depth, centred on its position.
    float pixelsPerUnit = _camera->pixelSize().y /
                          (2.0f * head.z * SimMath::Tan(glm::radians(_camera->fieldOfView) * 0.5f)) *
                          std::abs(transform().lossyScale().x);
    glm::vec2 size = _text->layout().size * pixelsPerUnit;
    Rect extent{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    glm::vec2 at = Place(head, extent);
    if (at == glm::vec2(head)) {
        transform().SetPosition(overHead);
        return;
    }
    // Back from the screen at the head's own depth, so the name keeps its size.
    Ray ray = _camera->ScreenPointToRay({at, 0.0f});
    glm::vec3 forward = _camera->transform().forward();
    float along = glm::dot(ray.direction, forward);
    if (along <= 0.0f)
        return;
    float t = (head.z - glm::dot(ray.origin - _camera->transform().position(), forward)) / along;
    transform().SetPosition(ray.GetPoint(t));
}
