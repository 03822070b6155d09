#pragma once

#include <array>

#include "platform/ui/Rect.h"

// How the screen is held: upright or on its side.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// Which devices get the portrait column: those wider than tall (a desktop window, where a nearly square
// window still leaves the interface room), or every one wider than a phone's 9 by 16 (a browser, which
// may be a tablet's or a landscape phone's as well as a desktop's).
enum class ColumnRule { WiderThanTall, WiderThanPhone };

// The screen as the game sees it. The device screen is the window (or, headless, a simulated phone);
// the game's screen is the off-screen target the frame is drawn into, which after SetResolution is that
// many pixels wide with its height following the device's aspect ratio. Sizes, the safe area, pointer
// positions and camera screen points all use the game's screen pixels, origin at the bottom-left.
class Display {
public:
    Display();

    // The game's screen size in pixels.
    int width() const { return _width; }
    int height() const { return _height; }
    // The part of the screen that no notch, rounded corner or system bar covers, in screen pixels.
    Rect safeArea() const;
    // Portrait when the screen is at least as tall as it is wide.
    ScreenOrientation orientation() const;
    // This build runs on desktops only, where orientation never changes under the player's hands.
    bool isMobilePlatform() const { return false; }

    // Draws the game at `width` pixels across; the height the caller computed is used as long as the
    // device keeps its aspect ratio, and follows the new ratio when the device screen is resized. Sides
    // are held between 1 and 8192 pixels. The full-screen wish is kept for the window to read; the
    // refresh rate is not used.
    void SetResolution(int width, int height, bool fullScreen, int refreshRate);
    bool fullScreenRequested() const { return _fullScreenRequested; }
    bool vSyncEnabled() const { return _vSync; }
    void SetVSync(bool enabled) { _vSync = enabled; }
    // Frames per second the window loop aims for; 0 or less means as fast as it can.
    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    // The device screen in its own pixels (the window's size, or the simulated phone's).
    int deviceWidth() const { return _deviceWidth; }
    int deviceHeight() const { return _deviceHeight; }
    // Sets the device screen size; the game's screen follows. Non-positive sizes are taken as 1.
    void SetDeviceSize(int width, int height);
    // Insets of the safe area from the device's left, top, right and bottom edges, in device pixels;
    // negative values count as 0.
    void SetSafeAreaInsets(float left, float top, float right, float bottom);
    // The insets as set, left, top, right and bottom, in device pixels.
    std::array<float, 4> safeAreaInsets() const { return {_insets[0], _insets[1], _insets[2], _insets[3]}; }
    // Game screen pixels per device pixel across.
    float renderScale() const { return static_cast<float>(_width) / _column.width; }

    // Keeps the game portrait on a device that `rule` calls wide: the game's screen is then a column of a
    // phone's shape (9 wide to 16 tall), the device's full height, centred across; the rest of the device
    // shows the sky. Off, the game's screen always has the device's shape.
    void SetPortraitColumn(bool keep, ColumnRule rule = ColumnRule::WiderThanTall);
    // The part of the device screen the game is drawn into, in device pixels from the bottom-left corner:
    // the whole device, or the centred column.
    Rect column() const { return _column; }
    // A point of the device given as fractions of its width and height from its top-left corner, in the
    // game's screen pixels (origin bottom-left); points beside the column fall outside the screen.
    glm::vec2 DeviceToScreen(glm::vec2 fraction) const;

private:
    void Refresh();

    int _deviceWidth = 540;
    int _deviceHeight = 960;
    int _requestedWidth = 0;  // 0 until SetResolution: the game's screen is the device's
    int _requestedHeight = 0;
    float _requestedAspect = 0.0f;  // device height / width when the resolution was set
    int _width = 540;
    int _height = 960;
    float _insets[4] = {0, 0, 0, 0};  // left, top, right, bottom in device pixels
    bool _portraitColumn = false;
    ColumnRule _columnRule = ColumnRule::WiderThanTall;
    Rect _column{0.0f, 0.0f, 540.0f, 960.0f};
    bool _fullScreenRequested = false;
    bool _vSync = true;
    int _targetFrameRate = 0;
};
