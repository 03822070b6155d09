#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Display.h"
#include "platform/ui/Rect.h"

class Canvas;
class UiRect;

// Stretches a canvas's "SafeArea" child over the screen's safe area and refits every such child when
// the safe area changes. The first live instance watches the screen for all of them.
class UISafeArea : public Component {
public:
    static inline std::vector<UISafeArea*> helpers;
    static inline std::vector<std::function<void()>> OnResolutionOrOrientationChanged;

    // A scene torn down as a whole deletes its components without their destruction step, so the
    // registry is left here too: no freed instance stays in it to be refitted or to keep the watch.
    ~UISafeArea() override;

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Forgets the screen readings, for a new run in the same process (tests).
    static void ResetScreenReadings() { screenChangeVarsInitialized = false; }

private:
    void ApplySafeArea();
    static void OrientationChanged(const Display& display);
    static void SafeAreaChanged(const Display& display);
    static void ResolutionChanged(const Display& display);
    static void Raise();

    static inline bool screenChangeVarsInitialized = false;
    static inline ScreenOrientation lastOrientation = ScreenOrientation::LandscapeLeft;
    static inline glm::vec2 lastResolution{0.0f};
    static inline Rect lastSafeArea{};

    Ref<Canvas> canvas;
    Ref<UiRect> rectTransform;
    Ref<UiRect> safeAreaTransform;
};
