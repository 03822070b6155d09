#include "platform/input/Input.h"

#include "platform/input/InputSource.h"

void Input::Sample(double time) {
    if (_source)
        _source->Pump(*this, time);
    _pointer.wentDown = false;
    _pointer.wentUp = false;
    _pressed.fill(false);
    _confirmed = false;
    bool realPress = false;
    for (InputEvent& event : _queue) {
        if (observer)
            observer(event);
        switch (event.kind) {
            case InputEvent::Kind::PointerDown:
                _pointer.wentDown = true;
                _pointer.held = true;
                _pointer.position = event.position;
                realPress = true;
                break;
            case InputEvent::Kind::PointerMove:
                _pointer.position = event.position;
                break;
            case InputEvent::Kind::PointerUp:
                // A release without a press (the press came before the window had focus) still counts:
                // whoever watched the press wants to hear the end of it.
                _pointer.wentUp = true;
                _pointer.held = false;
                if (event.hasPosition)
                    _pointer.position = event.position;
                break;
            case InputEvent::Kind::KeyDown: {
                auto index = static_cast<std::size_t>(event.key);
                _pressed[index] = true;
                _held[index] = true;
                _confirmed |= KeySteering::Steers(event.key) || event.key == Key::Enter ||
                              event.key == Key::Space || event.key == Key::PadA;
                break;
            }
            case InputEvent::Kind::KeyUp:
                _held[static_cast<std::size_t>(event.key)] = false;
                break;
            case InputEvent::Kind::LetGo:
                _pointer.held = false;
                _held.fill(false);
                _stick = glm::vec2(0.0f);
                _steering.Reset();
                break;
            case InputEvent::Kind::Stick:
                _confirmed |= KeySteering::Pushed(event.position) && !KeySteering::Pushed(_stick);
                _stick = event.position;
                break;
        }
    }
    _queue.clear();
    _steering.Apply(_pointer, KeySteering::Direction(_held, _stick), _screenSize, realPress);
}

void Input::Reset() {
    _queue.clear();
    // applied as an event, so that a recording hears it in the frame it takes effect and its replay
    // lets go there too
    _queue.push_back(InputEvent::LetGo());
}
