/*
 * Opens an SDL window with its OpenGL context, gives the engine a renderer that draws through it,
 * and drives the engine's frames until the run ends. Run alternates PumpEvents, which turns SDL
 * events into engine input and the quit and background flags, with Engine::Step. SyncDisplay
 * carries the window's size and the vsync setting across between them. The engine owns the
 * renderer, but the renderer's callbacks use this object, so the window has to go before the
 * engine does.
 */
#include "platform/desktop/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <thread>

#include <string_view>
#include "platform/desktop/SdlHaptics.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/NullHaptics.h"
#include "platform/input/Input.h"

#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/window/WindowError.h"

// A constructor that throws never has its destructor run, so each failure below undoes by hand
// what was set up before it, in reverse order.
Window::Window(Engine& engine, const WindowOptions& options) : _engine(engine), _options(options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
    // Without a display SDL falls back to drawing off-screen, where nobody would see the game; that is
    // only wanted when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "offscreen" && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: there is no display");
    }
    // These have to be set before the window is created, since SDL chooses its pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!_window) {
        // The message is copied first because the clean-up calls may replace SDL's stored error.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: " + why);
    }
    _fullScreen = options.fullScreen;
    _context = SDL_GL_CreateContext(_window);
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 reads as 33. It
    // needs a current context, which SDL_GL_CreateContext leaves behind; the null test comes first
    // for that reason.
    if (!_context || epoxy_gl_version() < 33) {
        std::string why = _context ? "the driver offers no OpenGL 3.3 core profile" : SDL_GetError();
        if (_context)
            SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: " + why);
    }
    auto renderer = std::make_unique<GlRenderer>(
        [this] {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(_window, &w, &h);
            return glm::ivec2(w, h);
        },
        [this] { SDL_GL_SwapWindow(_window); });
    renderer->SetKeepWindowFrame(options.keepWindowPicture);
    _renderer = renderer.get();
    _engine.renderer = std::move(renderer);
    // Controllers are a bonus: a machine whose SDL cannot reach them still plays with the mouse and keys.
    _controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (_controllers)
        _engine.haptics = std::make_unique<SdlHaptics>(_input);
    _engine.display.SetPortraitColumn(true);
    const auto& insets = options.safeAreaInsets;
    _engine.display.SetSafeAreaInsets(insets[0], insets[1], insets[2], insets[3]);
    SyncDisplay();
}

Window::~Window() {
    // the renderer's GPU objects go while their context still exists
    _engine.renderer = std::make_unique<NullRenderer>();
    // The haptics were built on _input, so they are replaced before the controllers close, and
    // those close before their subsystem shuts down.
    _engine.haptics = std::make_unique<NullHaptics>();
    _input.CloseControllers();
    if (_controllers)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

void Window::SyncDisplay() {
    glm::ivec2 s = size();
    Display& display = _engine.display;
    if (display.deviceWidth() != s.x || display.deviceHeight() != s.y)
        display.SetDeviceSize(s.x, s.y);
    // _swapInterval starts at -1, which neither branch yields, so the first call sets the
    // interval; later ones reach SDL only when the setting has changed.
    int interval = display.vSyncEnabled() ? 1 : 0;
    if (interval != _swapInterval) {
        SDL_GL_SetSwapInterval(interval);
        _swapInterval = interval;
    }
}

void Window::ToggleFullScreen() {
    _fullScreen = !_fullScreen;
    SDL_SetWindowFullscreen(_window, _fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SyncDisplay();
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                _quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // a replay's input is its own, and holds on while nobody looks
                        if (!_background && _options.pauseInBackground && !_options.watchOnly)
                            _engine.input.Reset();
                        // Set after the test above, so losing the focus and then being minimised
                        // resets the input once, not twice.
                        _background = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        _background = false;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
        // While only watching, the engine's input is fed nothing from SDL, so Escape is read
        // straight from the event.
        if (!_options.watchOnly)
            _input.Handle(event, _engine.input, _engine.display, size());
        else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            _quit = true;
    }
    SyncDisplay();
}

void Window::Run(const std::function<bool()>& done, float fixedDelta) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (!_quit && !(done && done())) {
        PumpEvents();
        if (_quit)
            break;
        if (paused()) {
            // The null event leaves whatever arrived in the queue for the next PumpEvents, and the
            // 100 ms limit lets `done` be asked again even when nothing happens.
            SDL_WaitEventTimeout(nullptr, 100);
            // the time spent away is not game time
            last = Clock::now();
            continue;
        }
        Clock::time_point now = Clock::now();
        float dt = fixedDelta > 0.0f ? fixedDelta : std::chrono::duration<float>(now - last).count();
        last = now;
        // Step samples the input, so the key checks have to follow it; an Escape the game consumed
        // during the step no longer quits.
        _engine.Step(dt);
        // Escape and F11 act through the input, so that a script's keys do what the keyboard's do.
        if (_engine.input.KeyPressed(Key::Escape))
            _quit = true;
        if (_engine.input.KeyPressed(Key::F11))
            ToggleFullScreen();
        int target = _engine.display.targetFrameRate();
        if (target > 0) {
            // Counted from the frame's start: at a target of 50 a frame is due after 20 ms, so 12
            // ms of work leaves 8 ms of sleep, and a late frame does not sleep at all.
            Clock::time_point due = now + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(due);
        }
    }
}

void Window::SaveScreenshot(const std::filesystem::path& file) const {
    // A wide window shows more than the game's portrait frame: the sky beside it belongs in the picture.
    glm::ivec2 s = size();
    // An empty window frame falls back to the game's own frame, even when the window is wide.
    if (s.x > s.y && !_renderer->WindowFrame().empty())
        _renderer->WindowFrame().SavePng(file);
    else
        _renderer->LastFrame().SavePng(file);
}
