#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// A rendered frame read back from the GPU: 8-bit RGBA pixels, top row first.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return pixels.empty(); }
    // Writes the frame as a PNG file; throws std::runtime_error naming the file when it cannot be
    // written, or when there is no frame.
    void SavePng(const std::filesystem::path& file) const;
    // Reads a PNG file (for checking screenshots); throws std::runtime_error naming it when unreadable.
    static FrameImage LoadPng(const std::filesystem::path& file);
};

// Writes RGBA pixels, top row first, to a PNG file; throws std::runtime_error naming the file on failure.
void WritePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba);
