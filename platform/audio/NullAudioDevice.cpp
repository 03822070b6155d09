/*
 * Simulates playback with a clock and a list of end times. Play appends a voice, Advance moves the
 * clock and drops those that have ended, and Stop removes one early.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <limits>

#include "platform/audio/SoundClip.h"

VoiceId NullAudioDevice::Play(const std::shared_ptr<SoundClip>& clip, const VoiceSettings& settings) {
    if (!clip)
        return 0;
    VoiceSettings playable = Playable(settings);
    VoiceId id = NewVoiceId();
    if (clip->samples.empty())
        return id;  // a play that is over as soon as it began
    // New voices go at the back, so the front one is the oldest.
    if (static_cast<int>(_voices.size()) >= maxVoices)
        _voices.erase(_voices.begin());
    // A 3 second clip at pitch 2 ends after 1.5 seconds; a looping one never reaches its end time.
    double length = playable.loop ? std::numeric_limits<double>::infinity() : clip->length() / playable.pitch;
    _voices.push_back({id, _now + length});
    return id;
}

// Binary search works because ids only grow and erasing keeps the order.
std::vector<NullAudioDevice::Voice>::const_iterator NullAudioDevice::Find(VoiceId voice) const {
    auto it = std::lower_bound(_voices.begin(), _voices.end(), voice,
                               [](const Voice& v, VoiceId id) { return v.id < id; });
    return it != _voices.end() && it->id == voice ? it : _voices.end();
}

void NullAudioDevice::Stop(VoiceId voice) {
    if (auto it = Find(voice); it != _voices.end())
        _voices.erase(it);
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = Find(voice);
    return it != _voices.end() && it->endTime > _now;
}

void NullAudioDevice::Advance(float seconds) {
    _now += seconds;
    std::erase_if(_voices, [this](const Voice& v) { return v.endTime <= _now; });
}
