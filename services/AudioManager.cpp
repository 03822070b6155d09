/*
 * Turns the scene's effect list into a name table plus sound sources, then plays effects by name
 * from them. SetupSources must run before PlaySfx finds anything. The table holds pointers into
 * sfxClips, so that vector must not grow or be reordered afterwards. Volume is applied in one
 * place per effect: in the one-shot for plain effects, on the source for pitched ones.
 */
#include "services/AudioManager.h"

#include "platform/engine/Engine.h"

#include "services/MatchEvents.h"

#include "platform/assets/Fields.h"
#include "platform/audio/SoundClip.h"
#include "platform/scene/SceneObject.h"
#include "services/MatchContext.h"

void AudioManager::SfxClipsClass::Describe(FieldTable<SfxClipsClass>& t) {
    t.Field("clipName", &SfxClipsClass::clipName)
        .Field("audioClip", &SfxClipsClass::audioClip)
        .Field("clipVolume", &SfxClipsClass::clipVolume)
        .Field("randomizePitch", &SfxClipsClass::randomizePitch)
        .Field("usingPitch", &SfxClipsClass::usingPitch)
        .Field("randomizeRange", &SfxClipsClass::randomizeRange)
        .Field("shouldNotSpam", &SfxClipsClass::shouldNotSpam);
}

void AudioManager::Describe(FieldTable<AudioManager>& t) {
    t.Field("sfxClips", &AudioManager::sfxClips);
}

void AudioManager::OnCreate() {
    MatchContext::Of(engine()).registry.audioManager = this;
    SetupSources();
}

void AudioManager::OnFirstFrame() {
    LoadManagers();
}

void AudioManager::SetupSources() {
    if (!sfxClips.empty())
        _mainSfxSource = &object().Add<SoundSource>();
    // Taken by reference, because the table stores the address of the list's own element; a copy
    // would leave it dangling.
    for (SfxClipsClass& record : sfxClips) {
        // a later record of the same name shadows the earlier one
        SfxSources[record.clipName] = &record;
        if (record.randomizePitch || record.usingPitch) {
            SoundSource& source = object().Add<SoundSource>();
            source.playOnAwake = false;
            source.clip = record.audioClip;
            source.volume = record.clipVolume;
            record.mySource = &source;
        } else {
            record.mySource = _mainSfxSource;
        }
    }
}

void AudioManager::PlaySfx(const std::string& clipName, float pitch) {
    auto found = SfxSources.find(clipName);
    if (found == SfxSources.end())
        return;
    // The event carries the caller's pitch, since a random one is drawn only further down.
    if (events().on())
        events().Publish(SoundPlayed{clipName, static_cast<double>(pitch)});
    SfxClipsClass& record = *found->second;
    SoundSource* source = record.mySource.get();
    if (!source)
        return;

    // Random pitch wins when both pitch flags are set, and the caller's value is then overwritten.
    // A range of 0.15 draws between 0.85 and 1.15.
    if (record.randomizePitch) {
        pitch = engine().random.Range(1.0f - record.randomizeRange, 1.0f + record.randomizeRange);
    } else if (!record.usingPitch) {
        // plain effect: the shared source keeps full volume and normal pitch, the record's loudness goes
        // into the one-shot
        source->PlayOneShot(record.audioClip, record.clipVolume);
        return;
    }

    // pitched effect: its own source already holds the record's volume
    source->pitch = pitch;
    // One-shots may overlap; the other path plays through the source's single clip, so a new play
    // replaces the running one.
    if (!record.shouldNotSpam) {
        source->PlayOneShot(record.audioClip, 1.0f);
        return;
    }
    source->clip = record.audioClip;
    source->Play();
}
