/*
 * Turns PNG bytes into a Sprite. LoadFile decodes the file and hands the pixels to FromPixels,
 * which checks the size and builds the sprite for loaded and code-made pictures alike.
 */
#include "platform/render/Sprite.h"

#include <stb_image.h>

#include <stdexcept>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetStore.h"

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file, const std::string& path,
                                         AssetStore&) {
    std::string name = path + extension;
    std::string bytes = ReadWholeFile(file, name);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the buffer is width * height * 4 bytes
    // and `channels` is not needed.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels)
        throw AssetError(name + ": not a readable PNG image (" + stbi_failure_reason() + ")");
    // Copied before the decoder's buffer is freed, as the sprite must own its pixels.
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return FromPixels(path, width, height, std::move(rgba));
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                           std::vector<std::uint8_t> rgba) {
    // The signs are tested first, since a negative size would turn into a huge unsigned one. A 2
    // by 3 picture needs 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("sprite " + name + ": pixel data does not match its size");
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = width;
    sprite->height = height;
    sprite->pixels = std::move(rgba);
    return sprite;
}
