#pragma once

#include <memory>
#include <string>

#include "platform/audio/SoundClip.h"

// A silent clip of a given length, made in memory.
inline std::shared_ptr<SoundClip> MakeClip(const std::string& name, float seconds, int sampleRate = 1000) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    clip->sampleRate = sampleRate;
    clip->samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)), 0);
    return clip;
}
