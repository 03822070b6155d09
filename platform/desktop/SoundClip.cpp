/*
 * Loads a WAV file through SDL into a clip of signed 16-bit samples at the file's own rate and
 * channel count, or throws AssetError.
 */
#include "platform/audio/SoundClip.h"

#include <SDL.h>

#include <cstring>

#include "platform/assets/AssetError.h"

std::shared_ptr<SoundClip> SoundClip::LoadFile(const std::filesystem::path& file, const std::string& path,
                                               AssetStore&) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &format, &buffer, &length))
        throw AssetError(path + extension + ": not a readable WAV file (" + SDL_GetError() + ")");
    // Everything is converted to signed 16-bit so the audio back ends see one format.
    SDL_AudioCVT convert;
    // Negative means the conversion is unsupported, 0 that the samples are already in this format.
    int needed = SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_S16SYS,
                                   format.channels, format.freq);
    // Copying first lets SDL's buffer be freed before the throws below.
    std::vector<Uint8> bytes(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    if (needed < 0)
        throw AssetError(path + extension + ": unsupported WAV sample format");
    if (needed > 0) {
        // SDL converts in place, so the buffer must first hold the largest intermediate size; 1000
        // bytes of 8-bit samples end as 2000, the length len_cvt trims to.
        bytes.resize(static_cast<std::size_t>(length) * convert.len_mult);
        convert.len = static_cast<int>(length);
        convert.buf = bytes.data();
        if (SDL_ConvertAudio(&convert) != 0)
            throw AssetError(path + extension + ": cannot convert its samples");
        bytes.resize(static_cast<std::size_t>(convert.len_cvt));
    }
    auto clip = std::make_shared<SoundClip>();
    clip->name = path;
    clip->sampleRate = format.freq;
    clip->channels = format.channels;
    // Counts samples across all channels: 2000 stereo bytes give 1000, or 500 per channel.
    clip->samples.resize(bytes.size() / 2);
    std::memcpy(clip->samples.data(), bytes.data(), clip->samples.size() * 2);
    return clip;
}
