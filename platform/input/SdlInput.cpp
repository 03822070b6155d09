/*
 * Turns one SDL event at a time into pointer and key events pushed to the Input. Mouse positions
 * are first divided by the window size, while finger positions already come from SDL as fractions
 * of the window, so both end in the same scaling and vertical flip. The held flags and the stored
 * finger id carry state from one call to the next, which is why events must be handled in the
 * order they arrive.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <optional>

#include "platform/input/Input.h"
#include "platform/ui/Display.h"

namespace {
// The vertical axis is flipped here: on a display 1080 high, a fraction of 0.25 from the top
// becomes 0.75 * 1080 = 810 from the bottom.
glm::vec2 ToScreen(float fractionX, float fractionY, const Display& display) {
    return {fractionX * static_cast<float>(display.width()),
            (1.0f - fractionY) * static_cast<float>(display.height())};
}

glm::vec2 MouseToScreen(int x, int y, const Display& display, glm::ivec2 windowSize) {
    return SdlInput::WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, windowSize, display);
}

std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_h:
            return Key::H;
        case SDLK_g:
            return Key::G;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}
}  // namespace

glm::vec2 SdlInput::WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, const Display& display) {
    // A size of zero or less counts as 1, so the division stays defined.
    float w = static_cast<float>(windowSize.x > 0 ? windowSize.x : 1);
    float h = static_cast<float>(windowSize.y > 0 ? windowSize.y : 1);
    return ToScreen(windowPoint.x / w, windowPoint.y / h, display);
}

void SdlInput::Handle(const SDL_Event& event, Input& input, const Display& display, glm::ivec2 windowSize) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events; the touch events below are the ones we use.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            _mouseDown = true;
            input.Push(
                InputEvent::PointerDown(MouseToScreen(event.button.x, event.button.y, display, windowSize)));
            return;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not taken here is dropped, so no PointerUp goes out
            // without its PointerDown.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !_mouseDown)
                return;
            _mouseDown = false;
            input.Push(
                InputEvent::PointerUp(MouseToScreen(event.button.x, event.button.y, display, windowSize)));
            return;
        case SDL_MOUSEMOTION:
            // While a finger is the pointer, mouse moves would make it jump between two places.
            if (event.motion.which == SDL_TOUCH_MOUSEID || _fingerDown)
                return;
            input.Push(
                InputEvent::PointerMove(MouseToScreen(event.motion.x, event.motion.y, display, windowSize)));
            return;
        case SDL_FINGERDOWN:
            if (_fingerDown)
                return;
            _fingerDown = true;
            // Later motion and lift events are matched against this id, so further fingers neither
            // drag nor release the pointer.
            _finger = event.tfinger.fingerId;
            input.Push(InputEvent::PointerDown(ToScreen(event.tfinger.x, event.tfinger.y, display)));
            return;
        case SDL_FINGERMOTION:
            if (_fingerDown && event.tfinger.fingerId == _finger)
                input.Push(InputEvent::PointerMove(ToScreen(event.tfinger.x, event.tfinger.y, display)));
            return;
        case SDL_FINGERUP:
            if (!_fingerDown || event.tfinger.fingerId != _finger)
                return;
            _fingerDown = false;
            input.Push(InputEvent::PointerUp(ToScreen(event.tfinger.x, event.tfinger.y, display)));
            return;
        case SDL_KEYDOWN:
            // A key held down sends repeats; only the first press is pushed.
            if (event.key.repeat != 0)
                return;
            if (auto key = KeyOf(event.key.keysym.sym))
                input.Push(InputEvent::KeyDown(*key));
            return;
        default:
            return;
    }
}
