/*
 * Moves RGBA frames between memory and PNG files through the stb libraries. Both directions use
 * four bytes per pixel with no padding between rows, and failures become exceptions that name the
 * file.
 */
#include "platform/render/FrameImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <stdexcept>

void WritePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba)
        throw std::runtime_error(file.string() + ": no image to write");
    // The last argument is the row stride in bytes.
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba, width * 4))
        throw std::runtime_error(file.string() + ": cannot write the PNG file");
}

void FrameImage::SavePng(const std::filesystem::path& file) const {
    // An empty frame passes null, which WritePng turns into its exception.
    WritePng(file, width, height, empty() ? nullptr : pixels.data());
}

FrameImage FrameImage::LoadPng(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces RGBA output; channels receives the file's own count and is not used.
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!data)
        throw std::runtime_error(file.string() + ": not a readable PNG image");
    FrameImage image;
    image.width = width;
    image.height = height;
    // Widening first keeps the product out of int arithmetic, which a large image could overflow.
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return image;
}
