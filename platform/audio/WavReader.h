#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/SoundClip.h"

// Reads an uncompressed PCM WAV file (8 or 16 bits, one or two channels: what the build writes) without
// any library, for the browser build, which has no SDL. `path` is the clip's asset path; a file that
// cannot be read throws AssetError naming it.
std::shared_ptr<SoundClip> ReadWav(const std::filesystem::path& file, const std::string& path);
