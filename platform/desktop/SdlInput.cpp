/*
 * Turns SDL events into the engine's input events: a pointer fed by the left mouse button or one
 * finger, key presses and releases from keyboard and controllers, and a steering stick. Handle
 * deals with mouse, touch and keyboard itself and passes other events to HandleController.
 * Positions reach the display as fractions of the window. Mouse and touch share one pointer, with
 * _mouseDown and _fingerDown helping to decide which events get through. The open controllers,
 * kept by joystick instance id, also serve Rumble until CloseControllers closes them.
 */
#include "platform/desktop/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/input/Input.h"
#include "platform/ui/Display.h"

namespace {
glm::vec2 MouseToScreen(int x, int y, const Display& display, glm::ivec2 windowSize) {
    return SdlInput::WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, windowSize, display);
}

// Keycodes follow the keyboard layout, not the physical position, so W, A, S and D are wherever
// the layout puts those letters. For a key not listed, Handle pushes no event.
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
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_o:
            return Key::O;
        case SDLK_l:
            return Key::L;
        default:
            return std::nullopt;
    }
}

// Pad buttons get keys of their own, so the d-pad's up and the keyboard's up arrow are pressed and
// released independently.
std::optional<Key> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::PadY;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        default:
            return std::nullopt;
    }
}

// SDL's axis runs from -32768 to 32767, so the lowest value divides to slightly below -1 and the
// clamp brings it back.
float Axis(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}
}  // namespace

void SdlInput::Rumble(float strength, int ms) {
    // A strength of 0.8 gives 52428 of 65535, sent to both motors alike. A new call replaces the
    // rumble still running, so strength 0 stops it.
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    for (auto& [id, controller] : _controllers)
        SDL_GameControllerRumble(controller, level, level, static_cast<Uint32>(std::max(ms, 0)));
}

void SdlInput::CloseControllers() {
    for (auto& [id, controller] : _controllers)
        SDL_GameControllerClose(controller);
    // The closed handles must leave the map, or the next Rumble would use them.
    _controllers.clear();
    _sticks.clear();
}

glm::vec2 SdlInput::WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize, const Display& display) {
    // A window side of 0 counts as 1 so that the division stays defined. In an 800 by 600 window
    // the point 400, 150 becomes 0.5, 0.25.
    float w = static_cast<float>(windowSize.x > 0 ? windowSize.x : 1);
    float h = static_cast<float>(windowSize.y > 0 ? windowSize.y : 1);
    return display.DeviceToScreen({windowPoint.x / w, windowPoint.y / h});
}

void SdlInput::HandleController(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is the device index here; every later event names the joystick instance
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                // SDL counts opens of the same controller, so closing a duplicate only gives back
                // the extra reference and the handle in the map stays usable.
                if (_controllers.contains(id))
                    SDL_GameControllerClose(controller);
                else
                    _controllers[id] = controller;
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto found = _controllers.find(event.cdevice.which); found != _controllers.end()) {
                SDL_GameControllerClose(found->second);
                _controllers.erase(found);
                // a stick that goes away lets go of the steering it held
                if (_sticks.erase(event.cdevice.which))
                    input.Push(InputEvent::Stick(glm::vec2(0.0f)));
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto key = ButtonOf(event.cbutton.button))
                input.Push(event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::KeyDown(*key)
                                                                  : InputEvent::KeyUp(*key));
            return;
        case SDL_CONTROLLERAXISMOTION: {
            // Axes arrive one at a time, so the last value of both is kept per controller and the
            // whole stick is sent. Another axis, such as a trigger, leaves the stick unchanged and
            // pushes nothing.
            glm::vec2& stick = _sticks[event.caxis.which];
            glm::vec2 before = stick;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stick.x = Axis(event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stick.y = -Axis(event.caxis.value);  // SDL counts down as positive
            if (stick != before)
                input.Push(InputEvent::Stick(stick));
            return;
        }
        default:
            return;
    }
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
            // A release whose press was not taken above is dropped, so a mouse PointerUp always
            // follows a PointerDown.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !_mouseDown)
                return;
            _mouseDown = false;
            input.Push(
                InputEvent::PointerUp(MouseToScreen(event.button.x, event.button.y, display, windowSize)));
            return;
        case SDL_MOUSEMOTION:
            // Moves count without a button held, but not while a finger is down, as they would
            // pull the finger's pointer away.
            if (event.motion.which == SDL_TOUCH_MOUSEID || _fingerDown)
                return;
            input.Push(
                InputEvent::PointerMove(MouseToScreen(event.motion.x, event.motion.y, display, windowSize)));
            return;
        case SDL_FINGERDOWN:
            // The first finger owns the pointer until it lifts; another one already resting on the
            // screen does not take over then.
            if (_fingerDown)
                return;
            _fingerDown = true;
            _finger = event.tfinger.fingerId;
            input.Push(InputEvent::PointerDown(display.DeviceToScreen({event.tfinger.x, event.tfinger.y})));
            return;
        case SDL_FINGERMOTION:
            if (_fingerDown && event.tfinger.fingerId == _finger)
                input.Push(
                    InputEvent::PointerMove(display.DeviceToScreen({event.tfinger.x, event.tfinger.y})));
            return;
        case SDL_FINGERUP:
            if (!_fingerDown || event.tfinger.fingerId != _finger)
                return;
            _fingerDown = false;
            input.Push(InputEvent::PointerUp(display.DeviceToScreen({event.tfinger.x, event.tfinger.y})));
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats key-down events while a key is held; only the first goes through.
            if (event.key.repeat != 0)
                return;
            if (auto key = KeyOf(event.key.keysym.sym))
                input.Push(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
            return;
        default:
            HandleController(event, input);
            return;
    }
}
