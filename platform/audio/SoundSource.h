#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

struct SoundClip;
template <class T>
class FieldTable;

// A place sounds come from, on a scene object: its own clip, started and restarted by Play, and any number
// of overlapping one-shot plays. Each play takes the source's volume and pitch as they are when it
// starts. Plays go to the engine's audio device (the system output, nothing, or a test's log).
class SoundSource : public Component {
public:
    std::shared_ptr<SoundClip> clip;  // what Play starts
    float volume = 1.0f;              // 0 to 1
    float pitch = 1.0f;               // playback speed, 1 = as recorded
    bool playOnAwake = true;          // starts the clip by itself once the object is active
    bool loop = false;                // the clip started by Play repeats until stopped

    // The fields templates may set: the clip by asset path, volume, pitch, playOnAwake and loop.
    static void Describe(FieldTable<SoundSource>& t);

    // Starts the clip from its beginning; a play of it that is still sounding is cut off first, so the
    // source's own clip never overlaps itself.
    void Play();
    // Plays another clip once at the source's volume times `volumeScale`, over whatever already sounds.
    void PlayOneShot(const std::shared_ptr<SoundClip>& oneShotClip, float volumeScale = 1.0f);
    // Silences the source: its clip and its one-shots.
    void Stop();
    // Whether anything of this source is still sounding.
    bool isPlaying() const;

    // First-frame step: starts the clip when playOnAwake is set.
    void OnFirstFrame() override;
    // Destruction step: ends the clip's play; one-shots ring out.
    void OnDestroyed() override;

private:
    VoiceId _voice = 0;              // the play of `clip`
    std::vector<VoiceId> _oneShots;  // may hold plays that have ended; pruned as it grows
    std::size_t _pruneAt = 16;
};
