#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/host/HostOptions.h"
#include "platform/web/WebInput.h"

class Engine;
class GlRenderer;

// The game's window in the browser: the page's canvas with a WebGL 2 context, sized to fill the screen
// at the device's pixel ratio, giving the engine its renderer, its screen (the canvas's size in CSS
// pixels and the page's safe-area insets) and its input (mouse, touch and keys). A canvas wider than a
// phone's 9 by 16 keeps the game portrait in a centred column, laid out again in the frame after the
// canvas changes shape (a resize, a phone turned round). Frames run from the browser's own loop, one per
// display refresh but no more than the display's target frame rate, as on the desktop; while the tab is
// hidden no frames run, and the game carries on where it was when the tab comes back, or, when it was in
// the middle of something the player must not miss, once the player taps the page's "tap to continue".
// A replay keeps the screen it was recorded on: the canvas takes that shape, as large as the page allows,
// and the player's pointer and keys only watch.
class WebWindow {
public:
    // Sizes `engine`'s screen to the canvas (or, replaying, the canvas to the replay's screen given in
    // `options`) and listens to the page's events.
    WebWindow(Engine& engine, const HostOptions& options);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Makes the WebGL 2 context on the canvas and installs the renderer in the engine; throws WindowError
    // when the browser offers no WebGL 2. The page's first context waits for the browser to bring up its
    // GPU side, which it starts doing as the page loads (half a second on a software renderer), so the
    // game loads its scene first.
    void MakeContext();

    // Hands the frames over to the browser's loop, once the context is made, and returns at once. Each frame
    // steps the engine by the real time passed, or, when `fixedDelta` is above 0, by as many whole steps of
    // `fixedDelta` seconds as real time has covered; after every step `frameDone` says whether the run is
    // over; `firstTouch` runs once, inside the player's first touch, click or key (browsers start sound only
    // there). Throws std::runtime_error when the renderer's shaders do not build.
    void Run(std::function<bool()> frameDone, float fixedDelta, std::function<void()> firstTouch);

    // Asks `inPlay`, as the tab comes back, whether the player should find the game waiting for a tap
    // (a match under way); game time then stands still until the tap.
    void HoldOnReturn(std::function<bool()> inPlay) { _inPlay = std::move(inPlay); }
    // Writes the last frame drawn as a PNG: the game's screen, or the whole canvas, the sky beside the
    // column included, when the game has a column. False when there is no such frame yet; the whole
    // canvas is kept from the next frame on, so asking again after a frame succeeds. Throws
    // std::runtime_error naming the file when it cannot be written.
    bool SaveScreenshot(const std::string& file);

    bool paused() const { return _hidden || _held; }
    // The renderer this window installed, once it has made its context.
    GlRenderer& renderer() const { return *_renderer; }
    // Milliseconds the last engine step took, drawing included.
    double lastFrameMilliseconds() const { return _lastFrameMilliseconds; }

private:
    friend struct WebWindowEvents;  // the browser's event callbacks

    static void Tick(void* self);
    void Frame();
    // Whether a frame is due at `now` (milliseconds) under the target frame rate. A faster display, or a
    // headless browser that calls as fast as it can, would queue frames faster than a software renderer
    // draws them, and the page would stall while it caught up.
    bool FrameDue(double now);
    // Runs one engine step; true when the run is over.
    bool Step(float dt);
    void SyncDisplay();
    // Lays the screen out again when the canvas's shape has changed since the last look.
    void FollowCanvasSize();
    // Whether the game still waits for the player's tap; the wait ends without the time it took.
    bool Held();
    void Touched();
    void RegisterEvents();

    Engine& _engine;
    HostOptions _options;
    GlRenderer* _renderer = nullptr;  // owned by the engine while the window is open
    int _context = 0;
    WebInput _input;
    glm::vec2 _cssSize{1.0f};
    bool _hidden = false;
    bool _held = false;  // back from a hidden tab, waiting for the player's tap
    bool _touched = false;
    bool _windowShotAsked = false;  // the renderer keeps the whole canvas for a screenshot
    bool _windowShotReady = false;  // and has drawn a frame since it was asked
    double _last = 0.0;             // milliseconds, the browser's clock
    double _backlog = 0.0;          // milliseconds of real time not yet covered by fixed frames
    double _nextFrameDue = 0.0;     // milliseconds, the browser's clock
    double _lastFrameMilliseconds = 0.0;
    float _fixedDelta = 0.0f;
    std::function<bool()> _frameDone;
    std::function<void()> _firstTouch;
    std::function<bool()> _inPlay;
};
