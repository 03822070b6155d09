#include "platform/audio/SoundSource.h"

#include <algorithm>

#include "platform/assets/Fields.h"
#include "platform/audio/SoundClip.h"
#include "platform/engine/Engine.h"

void SoundSource::Describe(FieldTable<SoundSource>& t) {
    t.Field("clip", &SoundSource::clip)
        .Field("volume", &SoundSource::volume)
        .Field("pitch", &SoundSource::pitch)
        .Field("playOnAwake", &SoundSource::playOnAwake)
        .Field("loop", &SoundSource::loop);
}

void SoundSource::Play() {
    AudioDevice& device = *engine().audio;
    device.Stop(_voice);
    _voice = clip ? device.Play(clip, {volume, pitch, loop, false}) : 0;
}

void SoundSource::PlayOneShot(const std::shared_ptr<SoundClip>& oneShotClip, float volumeScale) {
    if (!oneShotClip)
        return;
    AudioDevice& device = *engine().audio;
    // A busy shared source plays many one-shots; forgetting the ended ones only when the list has doubled
    // keeps each play at constant cost on average.
    if (_oneShots.size() >= _pruneAt) {
        std::erase_if(_oneShots, [&device](VoiceId v) { return !device.IsPlaying(v); });
        _pruneAt = std::max<std::size_t>(16, 2 * _oneShots.size());
    }
    if (VoiceId voice = device.Play(oneShotClip, {volume * volumeScale, pitch, false, true}))
        _oneShots.push_back(voice);
}

void SoundSource::Stop() {
    AudioDevice& device = *engine().audio;
    device.Stop(_voice);
    _voice = 0;
    for (VoiceId voice : _oneShots)
        device.Stop(voice);
    _oneShots.clear();
}

bool SoundSource::isPlaying() const {
    const AudioDevice& device = *engine().audio;
    return device.IsPlaying(_voice) || std::any_of(_oneShots.begin(), _oneShots.end(),
                                                   [&device](VoiceId v) { return device.IsPlaying(v); });
}

void SoundSource::OnFirstFrame() {
    if (playOnAwake)
        Play();
}

void SoundSource::OnDestroyed() {
    // A looping clip must not outlive its source, but one-shots ring out: a blast keeps sounding after the
    // bomb that made it is gone.
    engine().audio->Stop(_voice);
    _voice = 0;
}
