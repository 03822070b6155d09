#pragma once

#include <filesystem>
#include <vector>

// Writes mono samples from -1 to 1 as a 16-bit PCM WAV file; throws std::runtime_error naming the file when
// it cannot be written.
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);
