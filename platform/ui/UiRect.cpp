/*
 * Keeps an element's anchored position and its transform's local position in step. Each sync
 * compares the transform with the spot it was last given; a difference means the transform was
 * moved from outside, so the anchored position is worked out anew before the transform is placed
 * again. A canvas's own rectangle is the exception: its size comes from the canvas, and syncing it
 * refreshes the canvas instead.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

void UiRect::Describe(FieldTable<UiRect>& t) {
    t.Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("pivot", &UiRect::pivot)
        .Field("sizeDelta", &UiRect::sizeDelta)
        .Field("anchoredPosition", &UiRect::_anchoredPosition);
}

void UiRect::OnCreate() {
    if (Canvas* canvas = object().Get<Canvas>())
        _canvas = canvas;
    // The anchored position read from a template is the placement; the transform follows it.
    _placed = false;
    glm::vec3 local = transform().localPosition();
    if (!_canvas) {
        glm::vec2 placed = AnchorReference(ParentRect()) + _anchoredPosition;
        transform().SetLocalPosition({placed, local.z});
        _placed = true;
        _placedAt = placed;
    }
}

Rect UiRect::ParentRect() const {
    Transform* parent = transform().parent();
    if (!parent)
        return {};
    if (const UiRect* rect = parent->object().Get<UiRect>())
        return rect->rect();
    // A canvas without a rectangle of its own still offers one centred on its origin: 800 by 600
    // gives {-400, -300, 800, 600}.
    if (const Canvas* canvas = parent->object().Get<Canvas>()) {
        glm::vec2 s = canvas->size();
        return {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
    }
    // A parent that is no interface element is a point to anchor to.
    return {};
}

// The pivot picks the point between the two anchors. In a parent spanning x -400 to 400, anchors 0
// and 1 with pivot 0.25 give -400 + 800 * 0.25 = -200.
glm::vec2 UiRect::AnchorReference(const Rect& parent) const {
    return parent.min() + parent.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

glm::vec2 UiRect::size() const {
    if (Canvas* canvas = _canvas.get())
        return canvas->size();
    return SizeWithin(ParentRect());
}

glm::vec2 UiRect::SizeWithin(const Rect& parent) const {
    if (Canvas* canvas = _canvas.get())
        return canvas->size();
    return parent.size() * (anchorMax - anchorMin) + sizeDelta;
}

// Solves SizeWithin for `sizeDelta`: in a parent 800 wide, anchors 0.25 and 0.75 already give 400,
// so a width of 500 stores 100.
void UiRect::SetSize(glm::vec2 newSize) {
    sizeDelta = newSize - ParentRect().size() * (anchorMax - anchorMin);
}

Rect UiRect::rect() const {
    return RectWithin(_canvas ? Rect{} : ParentRect());
}

Rect UiRect::RectWithin(const Rect& parent) const {
    glm::vec2 s = SizeWithin(parent);
    glm::vec2 p = _canvas ? glm::vec2(0.5f) : pivot;
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

void UiRect::Sync() {
    SyncWithin(_canvas ? Rect{} : ParentRect());
}

void UiRect::SyncWithin(const Rect& parent) {
    if (Canvas* canvas = _canvas.get()) {
        canvas->Refresh();
        return;
    }
    glm::vec3 local = transform().localPosition();
    glm::vec2 reference = AnchorReference(parent);
    // Until the first placement there is no spot to compare with, so the anchored position wins.
    // The comparison is exact because a tolerance would swallow slow movements of the transform.
    if (_placed && (local.x != _placedAt.x || local.y != _placedAt.y))
        _anchoredPosition = glm::vec2(local.x, local.y) - reference;
    glm::vec2 placed = reference + _anchoredPosition;
    if (placed.x != local.x || placed.y != local.y)
        transform().SetLocalPosition({placed, local.z});
    _placed = true;
    _placedAt = placed;
}

glm::vec2 UiRect::anchoredPosition() {
    Sync();
    return _anchoredPosition;
}

// The first Sync takes in any outside move of the transform. Without it the second would see that
// move and overwrite the new position.
void UiRect::SetAnchoredPosition(glm::vec2 position) {
    Sync();
    _anchoredPosition = position;
    Sync();
}

// The first Sync measures a pending move against the old anchors; after the change it would be
// measured from the wrong reference point.
void UiRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Sync();
    anchorMin = min;
    anchorMax = max;
    Sync();
}

std::array<glm::vec3, 4> UiRect::WorldCorners() {
    Sync();
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.yMax(), 0.0f}),
            t.TransformPoint({r.xMax(), r.yMax(), 0.0f}), t.TransformPoint({r.xMax(), r.y, 0.0f})};
}

Rect UiRect::screenRect() {
    auto corners = WorldCorners();
    glm::vec2 lo(corners[0]);
    glm::vec2 hi(corners[0]);
    // Under rotation any of the corners can be the outermost one, so all are compared.
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiRect::ContainsScreenPoint(glm::vec2 point) {
    Sync();
    // A collapsed element (a button grown from scale 0) has no inside to hit.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        glm::vec3 s = t->localScale();
        if (s.x == 0.0f || s.y == 0.0f)
            return false;
    }
    Rect r = rect();
    if (r.width <= 0.0f || r.height <= 0.0f)
        return false;
    // In local space the rectangle is upright whatever the rotation. The scale check above must
    // come first, as a zero scale has no inverse.
    glm::vec3 local = transform().InverseTransformPoint({point, transform().position().z});
    return r.Contains({local.x, local.y});
}
