/*
 * Lays out the root canvases and turns pointer presses and releases into button clicks. Layout
 * comes before the pointer is handled, because hit tests read the placements it settles. A hit
 * test walks the canvases in drawing order and keeps the last match, then climbs from that object
 * to the nearest enabled button. The pressed button is remembered between frames, so a release can
 * be matched with the press before it.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

namespace {
bool IsUnderCanvas(const SceneObject& object) {
    for (const Transform* t = object.transform.parent(); t; t = t->parent()) {
        if (t->object().Get<Canvas>())
            return true;
    }
    return false;
}

// `within` is the rectangle of the object's parent when the pass knows it, and null when the object must
// find it itself (its parent is no rectangle).
void LayoutTree(SceneObject& object, const Rect* within) {
    Rect frame;
    // Stays null for an object without a rectangle, so its children look up their parent's
    // rectangle themselves.
    const Rect* childrenWithin = nullptr;
    if (UiRect* rect = object.Get<UiRect>()) {
        if (within) {
            rect->SyncWithin(*within);
            frame = rect->RectWithin(*within);
        } else {
            rect->Sync();
            frame = rect->rect();
        }
        // Points into this call's stack frame, which is enough because the recursion below ends
        // before the call returns.
        childrenWithin = &frame;
    }
    if (Button* button = object.Get<Button>())
        button->UpdateTint();
    for (Transform* child : object.transform.children())
        LayoutTree(child->object(), childrenWithin);
}

// An enabled button catches the pointer even without a raycast graphic. Whether it is interactable
// is not asked, so one that is not still covers what lies beneath it.
bool CatchesPointer(const SceneObject& object) {
    for (Graphic* graphic : object.GetAll<Graphic>()) {
        if (graphic->enabled && graphic->raycastTarget)
            return true;
    }
    Button* button = object.Get<Button>();
    return button && button->enabled;
}

// Later matches overwrite earlier ones, as what is drawn last lies on top. Children are tried even
// when the parent was missed, so a child reaching outside its parent can be hit.
void RaycastTree(SceneObject& object, glm::vec2 point, SceneObject*& hit) {
    if (!object.activeInHierarchy() || object.destroyQueued())
        return;
    // Leaving here skips the whole subtree, so a nested group cannot turn raycasts back on.
    for (CanvasGroup* group : object.GetAll<CanvasGroup>()) {
        if (group->enabled && !group->blocksRaycasts)
            return;
    }
    if (CatchesPointer(object)) {
        UiRect* rect = object.Get<UiRect>();
        if (rect && rect->ContainsScreenPoint(point))
            hit = &object;
    }
    for (Transform* child : object.transform.children())
        RaycastTree(child->object(), point, hit);
}
}  // namespace

void UiSystem::Enlist(Canvas& canvas) {
    // Empty entries are cleared only when a canvas is added; RootCanvases skips those that appear
    // in between.
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    _canvases.push_back(canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& enlisted : scene.engine().ui._canvases) {
        Canvas* canvas = enlisted.get();
        if (!canvas || canvas->destroyQueued())
            continue;
        // The engine keeps one list for its scenes, so canvases of other scenes are filtered out
        // here.
        const SceneObject& object = canvas->object();
        if (!object.activeInHierarchy() || object.destroyQueued() || &object.scene() != &scene)
            continue;
        // The first canvas of its object stands for it.
        if (object.Get<Canvas>() == canvas && canvas->enabled && !IsUnderCanvas(object))
            canvases.push_back(canvas);
    }
    // The sort must be stable to keep creation order among equals: A, B and C with orders 1, 0 and
    // 1 become B, A, C, which puts C on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

void UiSystem::Layout(Canvas& canvas) {
    canvas.Refresh();
    LayoutTree(canvas.object(), nullptr);
}

SceneObject* UiSystem::Raycast(const Scene& scene, glm::vec2 point) {
    SceneObject* hit = nullptr;
    for (Canvas* canvas : RootCanvases(scene))
        RaycastTree(canvas->object(), point, hit);
    return hit;
}

Button* UiSystem::ButtonAt(const Scene& scene, glm::vec2 point) {
    SceneObject* hit = Raycast(scene, point);
    if (!hit)
        return nullptr;
    for (const Transform* t = &hit->transform; t; t = t->parent()) {
        Button* button = t->object().Get<Button>();
        if (button && button->enabled)
            return button;
        // The canvas's own object is checked for a button before stopping, and nothing above that
        // canvas is considered.
        if (t->object().Get<Canvas>())
            break;
    }
    return nullptr;
}

void UiSystem::BeginFrame(Scene& scene, const Pointer& pointer, bool pictures) {
    // With no picture to draw, the layout matters only to the clicks it places.
    if (pictures || pointer.wentDown || pointer.wentUp) {
        for (Canvas* canvas : RootCanvases(scene))
            Layout(*canvas);
    }
    if (pointer.wentDown && pointer.wentUp) {
        // Both in one frame: the pointer's state after the frame tells which came last.
        if (pointer.held) {
            // Held at the end means the release came first: it completes the earlier press, and
            // the new press stays pending. In the other case both belong to one quick click.
            Release(scene, pointer.position);
            Press(scene, pointer.position);
        } else {
            Press(scene, pointer.position);
            Release(scene, pointer.position);
        }
    } else if (pointer.wentDown) {
        Press(scene, pointer.position);
    } else if (pointer.wentUp) {
        Release(scene, pointer.position);
    }
}

Button* UiSystem::pressed() const {
    return _pressed.get();
}

void UiSystem::Press(const Scene& scene, glm::vec2 point) {
    // A press whose release never arrived is undone here, so the old button does not stay pressed
    // beside the new one.
    if (Button* previous = _pressed.get())
        previous->SetPressed(false);
    _pressed = nullptr;
    Button* button = ButtonAt(scene, point);
    if (button && button->IsInteractable()) {
        _pressed = button;
        button->SetPressed(true);
    }
}

void UiSystem::Release(const Scene& scene, glm::vec2 point) {
    Button* button = _pressed.get();
    // Cleared before Click, so listeners that ask for the pressed button already get null.
    _pressed = nullptr;
    if (!button)
        return;
    button->SetPressed(false);
    // The hit test is repeated, so sliding off the button before letting go cancels the click. Its
    // state is checked again because it may have changed while held.
    if (ButtonAt(scene, point) == button && button->IsInteractable() && button->isActiveAndEnabled())
        button->Click();
}
