#include "platform/input/Input.h"

#include "platform/input/InputSource.h"

void Input::Sample(double time) {
    if (_source)
        _source->Pump(*this, time);
    _pointer.wentDown = false;
    _pointer.wentUp = false;
    _keys.fill(false);
    for (const InputEvent& event : _queue) {
        if (observer)
            observer(event);
        switch (event.kind) {
            case InputEvent::Kind::PointerDown:
                _pointer.wentDown = true;
                _pointer.held = true;
                _pointer.position = event.position;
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
            case InputEvent::Kind::KeyDown:
                _keys[static_cast<int>(event.key)] = true;
                break;
        }
    }
    _queue.clear();
}

void Input::Reset() {
    _queue.clear();
    _pointer.held = false;
}
