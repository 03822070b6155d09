#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/SoundSource.h"
#include "services/DuoBehavior.h"

struct SoundClip;
template <class T>
class FieldTable;

// Plays short sound effects by name, one of the five registered managers. The effect list is scene data;
// at creation the manager turns it into a table by name and a few sound sources on its own object: one
// shared by every plain effect, so their plays overlap freely, and one for each pitched effect, so its
// pitch never leaks into the others. A name without an effect plays nothing.
class AudioManager : public DuoBehavior {
public:
    // One named effect, as the scene lists it.
    struct SfxClipsClass {
        std::string clipName = "SFX Name";     // the name callers ask for
        std::shared_ptr<SoundClip> audioClip;  // the sound played
        float clipVolume = 1.0f;               // 1 = full volume
        bool randomizePitch = false;           // each play draws a pitch around 1
        bool usingPitch = false;               // each play uses the caller's pitch
        float randomizeRange = 0.15f;          // half-width of the drawn pitch interval
        Ref<SoundSource> mySource;             // set up at creation, never in the scene
        bool shouldNotSpam = false;            // a pitched effect restarts instead of overlapping itself

        // The fields a scene may set: all but the source.
        static void Describe(FieldTable<SfxClipsClass>& t);
    };

    // The one field a scene sets: the effect list.
    static void Describe(FieldTable<AudioManager>& t);

    // Records by name; empty until set-up, then never changed. They point into the effect list.
    std::unordered_map<std::string, SfxClipsClass*> SfxSources;

    // Plays the named effect; `pitch` counts only for an effect that uses the caller's pitch.
    void PlaySfx(const std::string& clipName, float pitch = 1.0f);
    // Builds the table and the sound sources from the effect list; runs once, at creation.
    void SetupSources();

    // Creation step: takes the registry's audio slot, then sets up the sources.
    void OnCreate() override;
    // First-frame step: caches the other managers.
    void OnFirstFrame() override;

private:
    std::vector<SfxClipsClass> sfxClips;  // the effect list, set in the scene
    Ref<SoundSource> _mainSfxSource;      // shared by every effect without pitch handling
};
