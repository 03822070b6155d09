#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"

// The system's sound output through OpenAL Soft. Clips are uploaded once, on their first play, and kept
// while the device lives; plays share a pool of at most maxVoices sources. Every play is a flat, head-
// relative sound: the game's effects carry no position.
class OpenAlAudioDevice final : public AudioDevice {
public:
    // The system's default output, or the null device when there is none (no sound card, no server), so
    // the game carries on silently; that is said in one line on standard error, and the sound libraries'
    // own complaints are kept off it.
    static std::unique_ptr<AudioDevice> OpenDefault();

    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    VoiceId Play(const std::shared_ptr<SoundClip>& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

protected:
    // The listener's gain, so loops already sounding fall silent too.
    void ApplyMuted(bool muted) override;

private:
    struct Impl;
    explicit OpenAlAudioDevice(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> _impl;
};
