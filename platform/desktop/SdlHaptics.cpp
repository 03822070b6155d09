#include "platform/desktop/SdlHaptics.h"

#include "platform/desktop/SdlInput.h"

namespace {
constexpr float rumbleStrength = 0.8f;  // strong enough to feel in a pad held loosely
}

SdlHaptics::~SdlHaptics() {
    if (_next > 0)
        _input.Rumble(0.0f, 0);
}

void SdlHaptics::Vibrate(const std::vector<int>& patternMs) {
    _pattern = patternMs;
    _next = 0;
    _wait = 0.0f;
    StartDue();
}

void SdlHaptics::Advance(float seconds) {
    if (_next >= _pattern.size())
        return;
    _wait -= seconds;
    StartDue();
}

void SdlHaptics::StartDue() {
    while (_next < _pattern.size() && _wait <= 0.0f) {
        int ms = _pattern[_next] > 0 ? _pattern[_next] : 0;
        // even stretches buzz, odd ones are the pauses between
        _input.Rumble(_next % 2 == 0 ? rumbleStrength : 0.0f, ms);
        _wait += static_cast<float>(ms) / 1000.0f;
        ++_next;
    }
}
