#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Display.h"
#include "platform/ui/Rect.h"

class Canvas;
class Engine;
class UiRect;
class UISafeArea;

// The live safe-area helpers of one game and what the first of them last read from the screen.
struct SafeAreaWatch {
    std::vector<UISafeArea*> helpers;
    std::vector<std::function<void()>> OnResolutionOrOrientationChanged;
    bool screenChangeVarsInitialized = false;
    ScreenOrientation lastOrientation = ScreenOrientation::LandscapeLeft;
    glm::vec2 lastResolution{0.0f};
    Rect lastSafeArea{};
};

// Stretches a canvas's "SafeArea" child over the screen's safe area and refits every such child when
// the safe area changes. The first live instance watches the screen for all of them.
class UISafeArea : public Component {
public:
    // The watch of the game `engine` runs.
    static SafeAreaWatch& Watch(Engine& engine);

    // A scene torn down as a whole deletes its components without their destruction step, so the
    // registry is left here too: no freed instance stays in it to be refitted or to keep the watch.
    ~UISafeArea() override;

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void ApplySafeArea();
    void OrientationChanged(const Display& display);
    void SafeAreaChanged(const Display& display);
    void ResolutionChanged(const Display& display);
    void Raise();

    SafeAreaWatch* _watch = nullptr;  // the game's, which outlives its scene

    Ref<Canvas> canvas;
    Ref<UiRect> rectTransform;
    Ref<UiRect> safeAreaTransform;
};
