#pragma once

#include <filesystem>
#include <memory>
#include <string>

class AssetStore;

// A text file among the assets, read whole as bytes.
struct TextAsset {
    static constexpr const char* extension = ".txt";
    static std::shared_ptr<TextAsset> LoadFile(const std::filesystem::path& file, const std::string& path,
                                               AssetStore& assets);
    std::string text;
};
