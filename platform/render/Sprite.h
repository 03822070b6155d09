#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class AssetStore;

// A picture read from a PNG file, kept as 8-bit RGBA pixels, top row first. Images and sprite
// renderers draw it; a renderer uploads it to the GPU the first time it is drawn.
struct Sprite {
    static constexpr const char* extension = ".png";
    // Reads a PNG; throws AssetError naming the file when it is not a readable image.
    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file, const std::string& path,
                                            AssetStore& assets);
    // A sprite made in code from RGBA pixels, top row first; throws std::invalid_argument when the pixel
    // count does not match the size.
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height,
                                              std::vector<std::uint8_t> rgba);

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};
