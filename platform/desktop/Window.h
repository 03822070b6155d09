#pragma once

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>

#include "platform/desktop/SdlInput.h"
#include "platform/window/WindowOptions.h"

class Engine;
class GlRenderer;
struct SDL_Window;

// The game's window: an SDL2 window with an OpenGL 3.3 core context, resizable, that gives the engine its
// renderer, its screen (the window's size and simulated safe area) and its input, game controllers
// included. Wider than tall, it keeps the game portrait in a centred column. Closing it or pressing
// Escape asks to quit; F11 switches full screen on and off (keys from a script as well as from the
// keyboard, after the frame they come in); while the window is minimised or has lost
// the focus the game is paused (no frames run) and carries on where it was when it comes back.
class Window {
public:
    // Opens the window and installs the OpenGL renderer in `engine`; throws WindowError when it cannot.
    Window(Engine& engine, const WindowOptions& options);
    // Gives the engine back the null renderer and closes the window.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles what happened to the window since the last call; pointer and keys go to the engine's input.
    void PumpEvents();
    // Runs frames until `done` says so or the player quits: each frame pumps events and steps the engine
    // (which draws), by the real time passed or by `fixedDelta` seconds when that is above 0, no faster
    // than the display's target frame rate. While paused it waits for the window to come back.
    void Run(const std::function<bool()>& done, float fixedDelta = 0.0f);

    bool quitRequested() const { return _quit; }
    bool paused() const { return _options.pauseInBackground && _background; }
    void ToggleFullScreen();
    // The window's size in its own coordinates.
    glm::ivec2 size() const;
    // Writes the last rendered frame, at the game's screen size (480 wide once set), as a PNG file; a
    // window wider than tall that keeps its picture writes the whole window instead, the sky beside the
    // game's column included. Throws std::runtime_error naming the file when it cannot.
    void SaveScreenshot(const std::filesystem::path& file) const;
    // The renderer this window installed.
    GlRenderer& renderer() const { return *_renderer; }

private:
    void SyncDisplay();

    Engine& _engine;
    WindowOptions _options;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    GlRenderer* _renderer = nullptr;  // owned by the engine while the window is open
    SdlInput _input;
    bool _quit = false;
    bool _background = false;
    bool _fullScreen = false;
    bool _controllers = false;  // SDL's game-controller subsystem is up
    int _swapInterval = -1;
};
