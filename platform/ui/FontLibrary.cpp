/*
 * Looks fonts up by path as written, so two spellings of one file give two fonts.
 */
#include "platform/ui/FontLibrary.h"

std::shared_ptr<const Font> FontLibrary::Get(const std::filesystem::path& file) {
    if (auto it = _fonts.find(file); it != _fonts.end())
        return it->second;
    // A failed read throws here, before anything is stored.
    auto font = std::make_shared<const Font>(file, ++_lastId);
    _fonts.emplace(file, font);
    return font;
}

void FontLibrary::SetDefaults(std::filesystem::path regular, std::filesystem::path bold) {
    _regular = std::move(regular);
    _bold = std::move(bold);
}
