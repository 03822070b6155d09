/*
 * Logs plays and stops on top of the null device's timekeeping, which supplies the voice ids and
 * decides what still sounds.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include "platform/audio/SoundClip.h"

VoiceId RecordingAudioDevice::Play(const std::shared_ptr<SoundClip>& clip, const VoiceSettings& settings) {
    VoiceId voice = NullAudioDevice::Play(clip, settings);
    if (clip)
        _plays.push_back(
            {clip->name, settings.volume, settings.pitch, settings.oneShot, settings.loop, voice, muted()});
    return voice;
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    // Asked before the base call, since afterwards the voice would no longer count as playing.
    if (IsPlaying(voice))
        _stops.push_back(voice);
    NullAudioDevice::Stop(voice);
}

void RecordingAudioDevice::Clear() {
    _plays.clear();
    _stops.clear();
}
