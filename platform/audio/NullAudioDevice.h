#pragma once

#include <vector>

#include "platform/audio/AudioDevice.h"

// A device that plays nothing but keeps time as if it did: a play sounds for its clip's length (divided by
// its pitch, forever when looping) in the real time given to Advance, so IsPlaying answers headless as it
// would in a window.
class NullAudioDevice : public AudioDevice {
public:
    VoiceId Play(const std::shared_ptr<SoundClip>& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(float seconds) override;

    // How many plays are sounding.
    int voiceCount() const { return static_cast<int>(_voices.size()); }

private:
    struct Voice {
        VoiceId id;
        double endTime;
    };
    std::vector<Voice>::const_iterator Find(VoiceId voice) const;

    std::vector<Voice> _voices;  // by id, which is also the order the plays began
    double _now = 0.0;
};
