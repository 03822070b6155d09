/*
 * Sanitizes a play's volume and pitch; infinities, like NaN, become 1 instead of being clamped to
 * a bound.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

VoiceSettings AudioDevice::Playable(const VoiceSettings& settings) {
    VoiceSettings out = settings;
    out.volume = std::isfinite(out.volume) ? std::clamp(out.volume, 0.0f, 1.0f) : 1.0f;
    out.pitch = std::isfinite(out.pitch) ? std::clamp(out.pitch, 0.01f, 16.0f) : 1.0f;
    return out;
}
