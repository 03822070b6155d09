#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Ref.h"

class Button;
class Canvas;
class Scene;
class SceneObject;
struct Pointer;

// The interface's share of each frame, run right after input is sampled: every canvas is laid out for
// the screen as it is now, and the primary pointer presses and clicks buttons. A click is a press and
// a release on the same button; what the pointer hits is the topmost element that catches it (canvases
// by sorting order, then drawing order: later siblings and children over earlier ones).
class UiSystem {
public:
    // Lays out the canvases and delivers this frame's pointer to the buttons.
    void BeginFrame(Scene& scene, const Pointer& pointer, bool pictures = true);

    // The active canvases that are not under another canvas, by sorting order, then creation order.
    static std::vector<Canvas*> RootCanvases(const Scene& scene);
    // Brings every element under the canvas into agreement with its anchors.
    static void Layout(Canvas& canvas);
    // The topmost object at a screen point that catches the pointer (a graphic that is a raycast
    // target, or a button), or null.
    static SceneObject* Raycast(const Scene& scene, glm::vec2 point);
    // The button a press at `point` would land on: the one on the topmost hit or nearest above it.
    static Button* ButtonAt(const Scene& scene, glm::vec2 point);

    // The button held down by the pointer, or null.
    Button* pressed() const;
    // Notes a canvas as it is created, so that finding the canvases needs no walk over the whole scene.
    void Enlist(Canvas& canvas);

private:
    void Press(const Scene& scene, glm::vec2 point);
    void Release(const Scene& scene, glm::vec2 point);

    Ref<Button> _pressed;
    std::vector<Ref<Canvas>> _canvases;  // in creation order; destroyed ones read empty
};
