#pragma once

#include "platform/ui/NamedEnum.h"

#include <glm/glm.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

// How a canvas turns its own units into screen pixels: one unit per pixel times a fixed factor, or a
// factor that makes a reference resolution fill the screen, matching its width, its height, or a
// blend of the two (0 width, 1 height, in between on a logarithmic scale).
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct FieldCodec<CanvasScaleMode> {
    static Assigner<CanvasScaleMode> Parse(const TemplateValue& v) {
        static constexpr std::array<std::string_view, 2> names = {"ConstantPixelSize", "ScaleWithScreenSize"};
        return ParseNamedEnum<CanvasScaleMode>(v, names);
    }
};

// The root of a screen-space interface: it covers the whole screen and everything beneath it is laid
// out in its units and drawn over the 3D scene, canvases with a higher sorting order on top. Its world
// space is the screen: the canvas places itself at the screen's centre, scaled by its unit size, so
// the world position of any element under it is in screen pixels (origin bottom-left).
class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{480.0f, 854.0f};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // for ConstantPixelSize
    int sortingOrder = 0;

    static void Describe(FieldTable<Canvas>& t);
    // Gives the object a UiRect if it has none and places the canvas over the screen.
    void OnCreate() override;

    // Screen pixels per canvas unit.
    float scale() const;
    // The canvas's size in its own units.
    glm::vec2 size() const;
    // The screen rectangle the canvas covers, in pixels.
    Rect pixelRect() const;
    // Places the canvas over the screen as it is now. Layout calls it every frame.
    void Refresh();
};
