#include "platform/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <cstdlib>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SoundClip.h"

struct OpenAlAudioDevice::Impl {
    struct Buffer {
        std::shared_ptr<SoundClip> clip;  // held so that its address is never reused by another clip
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> sources;   // the pool, grown as plays need it
    std::vector<VoiceId> playing;  // the voice on each source of the pool, 0 when it has none
    std::unordered_map<const SoundClip*, Buffer> buffers;

    // OpenAL calls go to the current context, which is global; two devices in one process (tests) must
    // each make theirs current before they speak.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context)
            alcMakeContextCurrent(context);
    }

    bool Sounding(std::size_t slot) const {
        ALint state = AL_STOPPED;
        alGetSourcei(sources[slot], AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    // The slot of a voice, or -1 when it is no longer on any source.
    int SlotOf(VoiceId voice) const {
        for (std::size_t i = 0; voice != 0 && i < playing.size(); ++i) {
            if (playing[i] == voice)
                return static_cast<int>(i);
        }
        return -1;
    }

    ALuint BufferFor(const std::shared_ptr<SoundClip>& clip) {
        if (auto it = buffers.find(clip.get()); it != buffers.end())
            return it->second.buffer;
        ALenum format = clip->channels == 1 ? AL_FORMAT_MONO16 : clip->channels == 2 ? AL_FORMAT_STEREO16 : 0;
        ALuint buffer = 0;
        if (format != 0 && !clip->samples.empty()) {
            alGetError();
            alGenBuffers(1, &buffer);
            alBufferData(buffer, format, clip->samples.data(),
                         static_cast<ALsizei>(clip->samples.size() * sizeof(clip->samples[0])),
                         clip->sampleRate);
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &buffer);
                buffer = 0;
            }
        }
        // A clip the device cannot take is remembered too, so it is not tried again at every play.
        buffers.emplace(clip.get(), Buffer{clip, buffer});
        return buffer;
    }

    // A free source, a new one while the pool is below its size, else the one playing the oldest voice.
    int FreeSlot() {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (!Sounding(i))
                return static_cast<int>(i);
        }
        if (static_cast<int>(sources.size()) < maxVoices) {
            alGetError();
            ALuint source = 0;
            alGenSources(1, &source);
            if (alGetError() == AL_NO_ERROR) {
                sources.push_back(source);
                playing.push_back(0);
                return static_cast<int>(sources.size() - 1);
            }
        }
        if (sources.empty())
            return -1;
        std::size_t oldest = 0;
        for (std::size_t i = 1; i < playing.size(); ++i) {
            if (playing[i] < playing[oldest])
                oldest = i;
        }
        return static_cast<int>(oldest);
    }
};

namespace {
#ifndef __EMSCRIPTEN__
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card, OpenAL Soft and the ALSA library it loads each print their own complaints, a
// dozen lines before the game has started. Both are quietened before the first device is opened (OpenAL
// Soft reads its log level then; a level the user set is kept), and the game says it once instead.
void QuietenSoundLibraries() {
#ifndef __EMSCRIPTEN__  // the browser's OpenAL prints nothing and has no libraries to load
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The ALSA library is loaded by OpenAL Soft at run time, when at all; loading it here first gives
    // both the same copy, whose error handler is then a silent one. It stays loaded for the process.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(IgnoreAlsaError);
#endif
}

std::unique_ptr<AudioDevice> Silent(const char* why) {
    std::cerr << "bombtag: " << why << "; sound is off" << std::endl;
    return std::make_unique<NullAudioDevice>();
}
}  // namespace

std::unique_ptr<AudioDevice> OpenAlAudioDevice::OpenDefault() {
    QuietenSoundLibraries();
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device)
        return Silent("no sound device could be opened");
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        if (impl->context)
            alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        return Silent("the sound device could not be started");
    }
    return std::unique_ptr<AudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    _impl->MakeCurrent();
    for (ALuint source : _impl->sources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!_impl->sources.empty())
        alDeleteSources(static_cast<ALsizei>(_impl->sources.size()), _impl->sources.data());
    for (auto& [clip, buffer] : _impl->buffers) {
        if (buffer.buffer != 0)
            alDeleteBuffers(1, &buffer.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_impl->context);
    alcCloseDevice(_impl->device);
}

void OpenAlAudioDevice::ApplyMuted(bool muted) {
    _impl->MakeCurrent();
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

VoiceId OpenAlAudioDevice::Play(const std::shared_ptr<SoundClip>& clip, const VoiceSettings& settings) {
    if (!clip)
        return 0;
    _impl->MakeCurrent();
    ALuint buffer = _impl->BufferFor(clip);
    if (buffer == 0)
        return 0;
    int slot = _impl->FreeSlot();
    if (slot < 0)
        return 0;
    VoiceSettings playable = Playable(settings);
    ALuint source = _impl->sources[static_cast<std::size_t>(slot)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, playable.volume);
    alSourcef(source, AL_PITCH, playable.pitch);
    alSourcei(source, AL_LOOPING, playable.loop ? AL_TRUE : AL_FALSE);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcePlay(source);
    VoiceId voice = NewVoiceId();
    _impl->playing[static_cast<std::size_t>(slot)] = voice;
    return voice;
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    int slot = _impl->SlotOf(voice);
    if (slot < 0)
        return;
    _impl->MakeCurrent();
    alSourceStop(_impl->sources[static_cast<std::size_t>(slot)]);
    _impl->playing[static_cast<std::size_t>(slot)] = 0;
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
    int slot = _impl->SlotOf(voice);
    if (slot < 0)
        return false;
    _impl->MakeCurrent();
    return _impl->Sounding(static_cast<std::size_t>(slot));
}
