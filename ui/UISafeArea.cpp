#include "ui/UISafeArea.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

void UISafeArea::OnCreate() {
    if (std::find(helpers.begin(), helpers.end(), this) == helpers.end())
        helpers.push_back(this);
    canvas = object().Get<Canvas>();
    rectTransform = object().Get<UiRect>();
    Transform* child = transform().Child("SafeArea");
    safeAreaTransform = child ? child->object().Get<UiRect>() : nullptr;
    const Display& display = engine().display;
    if (!screenChangeVarsInitialized) {
        lastOrientation = display.orientation();
        lastResolution = {static_cast<float>(display.width()), static_cast<float>(display.height())};
        lastSafeArea = display.safeArea();
        screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void UISafeArea::ApplySafeArea() {
    if (!safeAreaTransform || !canvas)
        return;
    Rect area = engine().display.safeArea();
    glm::vec2 size = canvas->pixelRect().size();
    // A canvas with no area yet has nothing to fit.
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    safeAreaTransform->anchorMin = {area.x / size.x, area.y / size.y};
    safeAreaTransform->anchorMax = {(area.x + area.width) / size.x, (area.y + area.height) / size.y};
}

void UISafeArea::OnFrame() {
    if (helpers.empty() || helpers.front() != this)
        return;
    const Display& display = engine().display;
    if (display.isMobilePlatform() && display.orientation() != lastOrientation)
        OrientationChanged(display);
    if (display.safeArea() != lastSafeArea)
        SafeAreaChanged(display);
    if (static_cast<float>(display.width()) != lastResolution.x ||
        static_cast<float>(display.height()) != lastResolution.y)
        ResolutionChanged(display);
}

UISafeArea::~UISafeArea() {
    std::erase(helpers, this);
}

void UISafeArea::OnDestroyed() {
    std::erase(helpers, this);
}

void UISafeArea::Raise() {
    for (auto& listener : OnResolutionOrOrientationChanged)
        listener();
}

void UISafeArea::OrientationChanged(const Display& display) {
    lastOrientation = display.orientation();
    lastResolution = {static_cast<float>(display.width()), static_cast<float>(display.height())};
    Raise();
}

void UISafeArea::SafeAreaChanged(const Display& display) {
    lastSafeArea = display.safeArea();
    for (std::size_t i = 0; i < helpers.size(); ++i)
        helpers[i]->ApplySafeArea();
}

void UISafeArea::ResolutionChanged(const Display& display) {
    lastResolution = {static_cast<float>(display.width()), static_cast<float>(display.height())};
    Raise();
}
