#pragma once

#include <string>
#include <vector>

#include "platform/audio/NullAudioDevice.h"

// A silent device that notes every play and every stop, for tests. It keeps time like the null device,
// so IsPlaying behaves the same.
class RecordingAudioDevice final : public NullAudioDevice {
public:
    struct PlayRecord {
        std::string clip;  // the clip's asset path
        float volume;
        float pitch;
        bool oneShot;
        bool loop;
        VoiceId voice;
        bool muted;  // the device was switched silent when the play began
    };

    VoiceId Play(const std::shared_ptr<SoundClip>& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;

    // Every play in the order it began, with the settings it was asked for.
    const std::vector<PlayRecord>& plays() const { return _plays; }
    // The voices stopped while they were still sounding, in order.
    const std::vector<VoiceId>& stops() const { return _stops; }
    // Forgets what was noted so far.
    void Clear();

private:
    std::vector<PlayRecord> _plays;
    std::vector<VoiceId> _stops;
};
