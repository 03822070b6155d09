#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

class Canvas;

// The rectangle of an interface element, laid out against its parent's rectangle. The anchors are
// fractions of the parent's rectangle (0 the left or bottom edge, 1 the right or top edge); with both
// anchors equal the element keeps its own size, with them apart it stretches with the parent by the
// anchors' distance plus `sizeDelta`. The pivot is the point of the element (0..1 of its own size) that
// sits at the anchored position, which is the offset from the anchors' reference point.
//
// The element's transform and its anchored position are two views of one placement: moving the
// transform (a tween of the local position, a placement in screen pixels) moves the anchored position
// with it, and a change of anchors or of the parent's size keeps the anchored position and moves the
// transform. An element under a canvas has screen pixels as its world space, origin at the bottom-left.
class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};

    static void Describe(FieldTable<UiRect>& t);
    void OnCreate() override;

    // The pivot's offset from the anchors' reference point, in the parent's units.
    glm::vec2 anchoredPosition();
    // Moves the element so that its pivot sits `position` away from the anchors' reference point.
    void SetAnchoredPosition(glm::vec2 position);
    // Sets both anchors; the anchored position stays.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // The element's size in its own units.
    glm::vec2 size() const;
    // Sets `sizeDelta` so that the element gets this size with its current anchors.
    void SetSize(glm::vec2 size);
    // The element's rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    // The rectangle's corners in world space (screen pixels under a canvas): bottom-left, top-left,
    // top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners();
    // The smallest screen rectangle holding the four corners.
    Rect screenRect();
    // Whether a screen point lies on the element, rotation and scale included; never for a collapsed one.
    bool ContainsScreenPoint(glm::vec2 point);

    // Brings the transform and the anchored position into agreement. Layout calls it every frame.
    void Sync();
    // Sync, with the parent's rectangle already known: a layout pass hands each rectangle down to the
    // children instead of every child working its way up to the canvas.
    void SyncWithin(const Rect& parent);
    // The rectangle this element has inside `parent`, its parent's rectangle.
    Rect RectWithin(const Rect& parent) const;

private:
    friend class Canvas;
    Rect ParentRect() const;
    glm::vec2 AnchorReference(const Rect& parent) const;
    glm::vec2 SizeWithin(const Rect& parent) const;

    Ref<Canvas> _canvas;  // set when this is a canvas's own rectangle, which the canvas places
    glm::vec2 _anchoredPosition{0.0f};
    bool _placed = false;
    glm::vec2 _placedAt{0.0f};  // the local x and y this rectangle last gave its transform
};
