/*
 * Fits each canvas's safe-area child to the screen and reports screen changes to listeners. The
 * instances of one game share a watch holding their registry and the last screen values; each
 * joins it and fits itself on creation. The instance at the front then compares the display with
 * those values every frame: a new safe area refits all registered instances, while a new
 * orientation or resolution calls the listeners.
 */
#include "ui/UISafeArea.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "services/MatchContext.h"

SafeAreaWatch& UISafeArea::Watch(Engine& engine) {
    return MatchContext::Of(engine).Part<SafeAreaWatch>();
}

void UISafeArea::OnCreate() {
    _watch = &Watch(engine());
    auto& helpers = _watch->helpers;
    // Registration order matters, as the front entry does the polling; an instance already listed
    // keeps its place.
    if (std::find(helpers.begin(), helpers.end(), this) == helpers.end())
        helpers.push_back(this);
    canvas = object().Get<Canvas>();
    rectTransform = object().Get<UiRect>();
    Transform* child = transform().Child("SafeArea");
    safeAreaTransform = child ? child->object().Get<UiRect>() : nullptr;
    const Display& display = engine().display;
    SafeAreaWatch& watch = *_watch;
    // Only the first instance records the starting values. Later ones leave them alone, so a
    // change not yet noticed is still detected.
    if (!watch.screenChangeVarsInitialized) {
        watch.lastOrientation = display.orientation();
        watch.lastResolution = {static_cast<float>(display.width()), static_cast<float>(display.height())};
        watch.lastSafeArea = display.safeArea();
        watch.screenChangeVarsInitialized = true;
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
    // Anchors are fractions of the canvas: an area at y 100 and 1800 high on a 2000 high canvas
    // gives 0.05 to 0.95.
    safeAreaTransform->anchorMin = {area.x / size.x, area.y / size.y};
    safeAreaTransform->anchorMax = {(area.x + area.width) / size.x, (area.y + area.height) / size.y};
}

void UISafeArea::OnFrame() {
    // When the front instance leaves, the next one takes over with the same stored values.
    if (!_watch || _watch->helpers.empty() || _watch->helpers.front() != this)
        return;
    const Display& display = engine().display;
    const SafeAreaWatch& watch = *_watch;
    // OrientationChanged stores the resolution too, so a rotation that swaps width and height does
    // not call the listeners again in the check below.
    if (display.isMobilePlatform() && display.orientation() != watch.lastOrientation)
        OrientationChanged(display);
    if (display.safeArea() != watch.lastSafeArea)
        SafeAreaChanged(display);
    if (static_cast<float>(display.width()) != watch.lastResolution.x ||
        static_cast<float>(display.height()) != watch.lastResolution.y)
        ResolutionChanged(display);
}

UISafeArea::~UISafeArea() {
    if (_watch)
        std::erase(_watch->helpers, this);
}

// The destructor may erase again after this; erasing an absent entry changes nothing.
void UISafeArea::OnDestroyed() {
    if (_watch)
        std::erase(_watch->helpers, this);
}

// Listeners must not add or remove entries in this list while it is being walked.
void UISafeArea::Raise() {
    for (auto& listener : _watch->OnResolutionOrOrientationChanged)
        listener();
}

void UISafeArea::OrientationChanged(const Display& display) {
    _watch->lastOrientation = display.orientation();
    _watch->lastResolution = {static_cast<float>(display.width()), static_cast<float>(display.height())};
    Raise();
}

void UISafeArea::SafeAreaChanged(const Display& display) {
    _watch->lastSafeArea = display.safeArea();
    auto& helpers = _watch->helpers;
    for (std::size_t i = 0; i < helpers.size(); ++i)
        helpers[i]->ApplySafeArea();
}

void UISafeArea::ResolutionChanged(const Display& display) {
    _watch->lastResolution = {static_cast<float>(display.width()), static_cast<float>(display.height())};
    Raise();
}
