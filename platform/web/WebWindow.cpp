#include "platform/web/WebWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/haptics/NullHaptics.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/web/WebHaptics.h"
#include "platform/window/WindowError.h"

namespace {
constexpr const char* canvas = "#canvas";
// A stall longer than this (a breakpoint, a slow phone) is not made up for.
constexpr double maxCatchUpMilliseconds = 250.0;
constexpr int maxStepsPerFrame = 8;

// clang-format off
// The page's safe-area insets, left, top, right and bottom, in CSS pixels: the page keeps an element
// whose padding is env(safe-area-inset-*).
EM_JS(void, web_safe_area, (float* out), {
    const probe = document.getElementById("safe-area");
    const style = probe ? getComputedStyle(probe) : null;
    const sides = ["paddingLeft", "paddingTop", "paddingRight", "paddingBottom"];
    for (let i = 0; i < 4; ++i)
        HEAPF32[(out >> 2) + i] = style ? (parseFloat(style[sides[i]]) || 0) : 0;
});
// Gives the canvas the shape of a screen of width x height CSS pixels, as large as the page holds, centred.
EM_JS(void, web_fit_canvas, (int width, int height), {
    const canvas = document.getElementById("canvas");
    const scale = Math.min(innerWidth / width, innerHeight / height);
    const w = Math.max(1, Math.floor(width * scale)), h = Math.max(1, Math.floor(height * scale));
    Object.assign(canvas.style, { width: w + "px", height: h + "px", left: Math.floor((innerWidth - w) / 2) + "px",
                                  top: Math.floor((innerHeight - h) / 2) + "px" });
});
// The page's "tap to continue": shown when asked, and gone (web_hold_over true) once the player tapped it.
EM_JS(void, web_hold_show, (), { bombtag.hold(); });
EM_JS(int, web_hold_over, (), { return bombtag.held ? 0 : 1; });
// clang-format on

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user);
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user);
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user);
EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* user);
EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* user);
}  // namespace

// The browser's event callbacks, with the window they were registered for.
struct WebWindowEvents {
    static EM_BOOL Mouse(WebWindow& w, int type, const EmscriptenMouseEvent& e) {
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
            w.Touched();
        if (w._options.replaying)
            return EM_TRUE;
        w._input.Mouse(type, e, w._engine.input, w._engine.display, w._cssSize);
        return EM_TRUE;
    }
    static EM_BOOL Touch(WebWindow& w, int type, const EmscriptenTouchEvent& e) {
        if (type == EMSCRIPTEN_EVENT_TOUCHEND)
            w.Touched();
        if (w._options.replaying)
            return EM_TRUE;
        w._input.Touch(type, e, w._engine.input, w._engine.display, w._cssSize);
        return EM_TRUE;  // no emulated mouse events after a touch
    }
    static EM_BOOL Key(WebWindow& w, int type, const EmscriptenKeyboardEvent& e) {
        w.Touched();
        // the key that answers "tap to continue" is not the game's, and a replay has its own
        if (w._held || w._options.replaying)
            return EM_FALSE;
        return w._input.Key(type, e, w._engine.input) ? EM_TRUE : EM_FALSE;
    }
    static void Visibility(WebWindow& w, bool hidden) {
        // a replay's input is its own, and holds on while nobody looks
        if (hidden && !w._hidden && !w._options.replaying) {
            w._engine.input.Reset();
            w._input.Release();
        }
        if (!hidden && w._hidden && !w._held && w._inPlay && w._inPlay()) {
            w._held = true;
            web_hold_show();
        }
        w._hidden = hidden;
        // the time spent away is not game time
        w._last = emscripten_get_now();
    }
    static void Resize(WebWindow& w) { w.SyncDisplay(); }
    static EM_BOOL Orientation(WebWindow& w) {
        w.SyncDisplay();
        return EM_FALSE;
    }
};

namespace {
WebWindow& Of(void* user) {
    return *static_cast<WebWindow*>(user);
}
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    return WebWindowEvents::Mouse(Of(user), type, *event);
}
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    return WebWindowEvents::Touch(Of(user), type, *event);
}
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
    return WebWindowEvents::Key(Of(user), type, *event);
}
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    WebWindowEvents::Visibility(Of(user), event->hidden != 0);
    return EM_FALSE;
}
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    WebWindowEvents::Resize(Of(user));
    return EM_FALSE;
}
EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
    return WebWindowEvents::Orientation(Of(user));
}
}  // namespace

WebWindow::WebWindow(Engine& engine, const HostOptions& options) : _engine(engine), _options(options) {
    // a replay's screen is laid out as the desktop lays out a window of its size
    _engine.display.SetPortraitColumn(
        true, options.replaying ? ColumnRule::WiderThanTall : ColumnRule::WiderThanPhone);
    SyncDisplay();
    RegisterEvents();
}

void WebWindow::MakeContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;  // the game draws into its own target, with its own depth buffer
    attributes.antialias = EM_FALSE;
    // The renderer uses WebGL 2 alone. Switching on every extension the browser offers costs a round trip
    // to the GPU process each, a third of a second on a software renderer.
    attributes.enableExtensionsByDefault = EM_FALSE;
    _context = emscripten_webgl_create_context(canvas, &attributes);
    if (_context <= 0)
        throw WindowError("this browser offers no WebGL 2");
    emscripten_webgl_make_context_current(_context);
    auto renderer = std::make_unique<GlRenderer>(
        [] {
            int w = 0, h = 0;
            emscripten_get_canvas_element_size(canvas, &w, &h);
            return glm::ivec2(w, h);
        },
        [] {});
    _renderer = renderer.get();
    _engine.renderer = std::move(renderer);
    _engine.haptics = std::make_unique<WebHaptics>();
}

WebWindow::~WebWindow() {
    emscripten_cancel_main_loop();
    _engine.haptics = std::make_unique<NullHaptics>();
    if (!_renderer)
        return;
    _engine.renderer = std::make_unique<NullRenderer>();
    emscripten_webgl_destroy_context(_context);
}

void WebWindow::RegisterEvents() {
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnResize);
    // not every browser has it; the frames watch the canvas's size all the same
    emscripten_set_orientationchange_callback(this, EM_TRUE, OnOrientation);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        _hidden = visibility.hidden != 0;
}

void WebWindow::SyncDisplay() {
    if (_options.replaying)
        web_fit_canvas(_options.width, _options.height);
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
    cssWidth = std::max(cssWidth, 1.0);
    cssHeight = std::max(cssHeight, 1.0);
    _cssSize = {static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
    // the drawing buffer has the screen's own pixels, so the scaled-up frame is as sharp as it can be
    double ratio = emscripten_get_device_pixel_ratio();
    int pixelWidth = static_cast<int>(std::lround(cssWidth * ratio));
    int pixelHeight = static_cast<int>(std::lround(cssHeight * ratio));
    int shownWidth = 0, shownHeight = 0;
    emscripten_get_canvas_element_size(canvas, &shownWidth, &shownHeight);
    // a resize costs a new drawing buffer even at the same size
    if (shownWidth != pixelWidth || shownHeight != pixelHeight)
        emscripten_set_canvas_element_size(canvas, pixelWidth, pixelHeight);
    Display& display = _engine.display;
    int width = static_cast<int>(std::lround(cssWidth));
    int height = static_cast<int>(std::lround(cssHeight));
    float insets[4];
    web_safe_area(insets);
    if (_options.replaying) {
        width = _options.width;
        height = _options.height;
        std::copy(_options.safeAreaInsets.begin(), _options.safeAreaInsets.end(), insets);
    }
    if (display.deviceWidth() != width || display.deviceHeight() != height)
        display.SetDeviceSize(width, height);
    display.SetSafeAreaInsets(insets[0], insets[1], insets[2], insets[3]);
}

void WebWindow::FollowCanvasSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
    if (static_cast<float>(std::max(cssWidth, 1.0)) != _cssSize.x ||
        static_cast<float>(std::max(cssHeight, 1.0)) != _cssSize.y)
        SyncDisplay();
}

bool WebWindow::Held() {
    if (!_held)
        return false;
    if (!web_hold_over())
        return true;
    _held = false;
    // the wait for the tap is not game time either
    _last = emscripten_get_now();
    _backlog = 0.0;
    return false;
}

bool WebWindow::SaveScreenshot(const std::string& file) {
    if (!_renderer)
        return false;
    if (_engine.display.column().x <= 0.0f) {
        _renderer->LastFrame().SavePng(file);
        return true;
    }
    if (!_windowShotReady) {
        _windowShotAsked = true;
        _renderer->SetKeepWindowFrame(true);
        return false;
    }
    // reading the whole canvas back every frame is dear; it is done only while a screenshot waits
    _windowShotAsked = _windowShotReady = false;
    _renderer->SetKeepWindowFrame(false);
    _renderer->WindowFrame().SavePng(file);
    return true;
}

void WebWindow::Touched() {
    if (_touched)
        return;
    _touched = true;
    if (_firstTouch)
        _firstTouch();
}

void WebWindow::Run(std::function<bool()> frameDone, float fixedDelta, std::function<void()> firstTouch) {
    _frameDone = std::move(frameDone);
    _fixedDelta = fixedDelta;
    _firstTouch = std::move(firstTouch);
    // the shaders have been building while the game loaded; one that does not build is said at start
    _renderer->CompleteSetup();
    _last = emscripten_get_now();
    emscripten_set_main_loop_arg(Tick, this, 0, EM_FALSE);
}

void WebWindow::Tick(void* self) {
    static_cast<WebWindow*>(self)->Frame();
}

void WebWindow::Frame() {
    if (_hidden || Held())
        return;
    FollowCanvasSize();
    _input.PollGamepads(_engine.input);
    double now = emscripten_get_now();
    if (!FrameDue(now))
        return;
    double passed = std::min(now - _last, maxCatchUpMilliseconds);
    _last = now;
    if (_fixedDelta <= 0.0f) {
        Step(static_cast<float>(passed / 1000.0));
        return;
    }
    // Whole fixed frames keep pace with real time even when the browser draws less often than 60 times
    // a second (a busy phone, a headless browser), so a scripted match takes as long as it would.
    _backlog += passed;
    double frame = _fixedDelta * 1000.0;
    for (int steps = 0; _backlog >= frame && steps < maxStepsPerFrame; ++steps) {
        _backlog -= frame;
        if (Step(_fixedDelta))
            return;
    }
    _backlog = std::min(_backlog, frame);
}

bool WebWindow::FrameDue(double now) {
    int target = _engine.display.targetFrameRate();
    if (target <= 0)
        return true;
    double period = 1000.0 / target;
    // a quarter of a frame early still counts, so a display's jitter never halves the rate
    if (now < _nextFrameDue - period / 4.0)
        return false;
    _nextFrameDue = std::max(_nextFrameDue + period, now);
    return true;
}

bool WebWindow::Step(float dt) {
    double start = emscripten_get_now();
    _engine.Step(dt);
    _lastFrameMilliseconds = emscripten_get_now() - start;
    _windowShotReady = _windowShotAsked;
    if (!_frameDone || !_frameDone())
        return false;
    emscripten_cancel_main_loop();
    return true;
}
