#pragma once

#include <cstdint>
#include <memory>

struct SoundClip;

// One play of a clip on a device; 0 is no play at all. Ids are unique across every device of the run, so
// an id kept from a device that has since been replaced never names a play of the new one.
using VoiceId = std::uint64_t;

// How one play sounds. The settings hold for the whole play.
struct VoiceSettings {
    float volume = 1.0f;   // 0 to 1
    float pitch = 1.0f;    // playback speed, 1 = as recorded
    bool loop = false;     // repeats until stopped
    bool oneShot = false;  // an overlapping fire-and-forget play rather than a source's own clip
};

// Where sounds are heard: the system's output, or nothing at all (headless runs), or a log (tests). A
// device plays at most maxVoices clips at once; a play beyond that takes the place of the oldest one,
// the same on every device, so a headless run hears what a window run would.
class AudioDevice {
public:
    static constexpr int maxVoices = 64;

    virtual ~AudioDevice() = default;

    // Starts the clip; returns its voice, or 0 when there is nothing to play.
    virtual VoiceId Play(const std::shared_ptr<SoundClip>& clip, const VoiceSettings& settings) = 0;
    // Ends a play at once; a voice that has already ended is ignored.
    virtual void Stop(VoiceId voice) = 0;
    // Whether the play is still sounding.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Moves the device on by one frame of real time; a device with its own clock ignores it.
    virtual void Advance(float seconds) { (void)seconds; }
    // Silences everything the device plays, what already sounds included, or lets it be heard again.
    // Plays go on as before, only unheard, so switching the sound off changes nothing but the output.
    void SetMuted(bool muted) {
        if (muted == _muted)
            return;
        _muted = muted;
        ApplyMuted(muted);
    }
    bool muted() const { return _muted; }

protected:
    // Makes the output follow the switch; a device with nothing to hear does nothing.
    virtual void ApplyMuted(bool muted) { (void)muted; }

    // A voice number this device has not handed out before; numbers start at 1 on each device.
    VoiceId NewVoiceId() { return ++_lastVoice; }
    // The settings clamped to what a device can play: volume 0 to 1, pitch 1/100 to 16, 1 when not a
    // number.
    static VoiceSettings Playable(const VoiceSettings& settings);

private:
    bool _muted = false;
    VoiceId _lastVoice = 0;
};
