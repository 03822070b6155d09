#include "platform/input/KeySteering.h"

#include <cmath>

namespace {
constexpr float deadZone = 0.3f;
// The drag's reach, as a share of the screen's width: under half of the joystick's dead radius (15 %).
constexpr float reach = 0.1f;
// A drag exactly along an axis does not turn the floating joystick; this much across makes it turn.
constexpr float across = 0.01f;

bool Held(const std::array<bool, keyCount>& held, Key key) {
    return held[static_cast<std::size_t>(key)];
}
}  // namespace

bool KeySteering::Steers(Key key) {
    switch (key) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::W:
        case Key::A:
        case Key::S:
        case Key::D:
        case Key::PadUp:
        case Key::PadDown:
        case Key::PadLeft:
        case Key::PadRight:
            return true;
        default:
            return false;
    }
}

bool KeySteering::Pushed(glm::vec2 stick) {
    return glm::length(stick) > deadZone;
}

glm::vec2 KeySteering::Direction(const std::array<bool, keyCount>& held, glm::vec2 stick) {
    glm::vec2 sum(0.0f);
    if (Held(held, Key::Up) || Held(held, Key::W) || Held(held, Key::PadUp))
        sum.y += 1.0f;
    if (Held(held, Key::Down) || Held(held, Key::S) || Held(held, Key::PadDown))
        sum.y -= 1.0f;
    if (Held(held, Key::Left) || Held(held, Key::A) || Held(held, Key::PadLeft))
        sum.x -= 1.0f;
    if (Held(held, Key::Right) || Held(held, Key::D) || Held(held, Key::PadRight))
        sum.x += 1.0f;
    if (sum != glm::vec2(0.0f))
        return glm::normalize(sum);
    return Pushed(stick) ? glm::normalize(stick) : glm::vec2(0.0f);
}

void KeySteering::Apply(Pointer& pointer, glm::vec2 direction, glm::vec2 screenSize, bool realPress) {
    if (realPress || (pointer.held && !_dragging)) {
        _dragging = false;
        return;
    }
    bool steering = direction != glm::vec2(0.0f);
    if (!steering) {
        if (_dragging) {
            pointer.wentUp = true;
            pointer.held = false;
            _dragging = false;
        }
        return;
    }
    glm::vec2 centre = screenSize * 0.5f;
    if (!_dragging) {
        // The press comes first, alone, as a finger's does: the joystick takes its centre from it.
        _dragging = true;
        pointer.wentDown = true;
        pointer.held = true;
        pointer.position = centre;
        return;
    }
    glm::vec2 offset = direction * (reach * screenSize.x);
    if (std::abs(offset.x) < across)
        offset.x = across;
    if (std::abs(offset.y) < across)
        offset.y = across;
    pointer.position = centre + offset;
}
