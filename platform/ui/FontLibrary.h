#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Font.h"

// The fonts of a run (one library per engine), each file read once and shared by every label that uses it,
// and the default family: DejaVu Sans and DejaVu Sans Bold from the system's font folder unless a setting
// names others.
class FontLibrary {
public:
    static constexpr const char* systemRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* systemBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The font in `file`, read on first use; throws AssetError naming the file when it cannot be used.
    std::shared_ptr<const Font> Get(const std::filesystem::path& file);
    // The default regular and bold fonts.
    std::shared_ptr<const Font> Regular() { return Get(_regular); }
    std::shared_ptr<const Font> Bold() { return Get(_bold); }
    // Replaces the default family; the files are read (and checked) when first used.
    void SetDefaults(std::filesystem::path regular, std::filesystem::path bold);
    const std::filesystem::path& regularFile() const { return _regular; }
    const std::filesystem::path& boldFile() const { return _bold; }

private:
    std::filesystem::path _regular = systemRegular;
    std::filesystem::path _bold = systemBold;
    std::map<std::filesystem::path, std::shared_ptr<const Font>> _fonts;
    int _lastId = 0;  // of the last font read
};
