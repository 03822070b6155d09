// Sounds in the browser build, which has no SDL to read them.
#include "platform/audio/SoundClip.h"
#include "platform/audio/WavReader.h"

std::shared_ptr<SoundClip> SoundClip::LoadFile(const std::filesystem::path& file, const std::string& path,
                                               AssetStore&) {
    return ReadWav(file, path);
}
