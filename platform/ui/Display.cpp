#include "platform/ui/Display.h"

#include <algorithm>
#include <cmath>

namespace {
// The largest side an off-screen target may have; a wish beyond it is held to it.
constexpr int largestSide = 8192;
}  // namespace

Display::Display() {
    Refresh();
}

Rect Display::safeArea() const {
    float scaleX = static_cast<float>(_width) / _column.width;
    float scaleY = static_cast<float>(_height) / _column.height;
    // insets from the device's sides reach into the column only past the sky beside it
    float left = std::max(0.0f, _insets[0] - _column.x) * scaleX;
    float top = _insets[1] * scaleY;
    float right = std::max(0.0f, _insets[2] - (static_cast<float>(_deviceWidth) - _column.xMax())) * scaleX;
    float bottom = _insets[3] * scaleY;
    // Insets wider than the screen leave an empty area rather than a negative one.
    float w = std::max(0.0f, static_cast<float>(_width) - left - right);
    float h = std::max(0.0f, static_cast<float>(_height) - top - bottom);
    return {std::min(left, static_cast<float>(_width)), std::min(bottom, static_cast<float>(_height)), w, h};
}

ScreenOrientation Display::orientation() const {
    return _height >= _width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Display::SetResolution(int width, int height, bool fullScreen, int) {
    _requestedWidth = std::clamp(width, 1, largestSide);
    _requestedHeight = std::clamp(height, 1, largestSide);
    _requestedAspect = _column.height / _column.width;
    _fullScreenRequested = fullScreen;
    Refresh();
}

void Display::SetDeviceSize(int width, int height) {
    _deviceWidth = std::max(1, width);
    _deviceHeight = std::max(1, height);
    Refresh();
}

void Display::SetSafeAreaInsets(float left, float top, float right, float bottom) {
    _insets[0] = std::max(0.0f, left);
    _insets[1] = std::max(0.0f, top);
    _insets[2] = std::max(0.0f, right);
    _insets[3] = std::max(0.0f, bottom);
}

void Display::SetPortraitColumn(bool keep, ColumnRule rule) {
    _portraitColumn = keep;
    _columnRule = rule;
    Refresh();
}

glm::vec2 Display::DeviceToScreen(glm::vec2 fraction) const {
    glm::vec2 device(fraction.x * static_cast<float>(_deviceWidth),
                     (1.0f - fraction.y) * static_cast<float>(_deviceHeight));
    return {(device.x - _column.x) / _column.width * static_cast<float>(_width),
            (device.y - _column.y) / _column.height * static_cast<float>(_height)};
}

void Display::Refresh() {
    float deviceWidth = static_cast<float>(_deviceWidth);
    float deviceHeight = static_cast<float>(_deviceHeight);
    _column = {0.0f, 0.0f, deviceWidth, deviceHeight};
    bool wide = _columnRule == ColumnRule::WiderThanTall ? _deviceWidth > _deviceHeight
                                                         : _deviceWidth * 16 > _deviceHeight * 9;
    if (_portraitColumn && wide) {
        float width = std::max(1.0f, std::round(deviceHeight * 9.0f / 16.0f));
        _column = {std::floor((deviceWidth - width) * 0.5f), 0.0f, width, deviceHeight};
    }
    if (_requestedWidth == 0) {
        _width = std::min(static_cast<int>(_column.width), largestSide);
        _height = std::min(_deviceHeight, largestSide);
        return;
    }
    _width = _requestedWidth;
    float aspect = _column.height / _column.width;
    // The caller's own height stands while the device keeps the ratio it had; recomputing it would only
    // add a rounding difference of our own.
    if (aspect == _requestedAspect)
        _height = _requestedHeight;
    else
        _height = std::clamp(static_cast<int>(aspect * static_cast<float>(_requestedWidth)), 1, largestSide);
}
