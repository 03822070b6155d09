/*
 * Loads a text asset by reading the whole file into a new object; the store parameter goes unused.
 */
#include "platform/assets/TextAsset.h"

#include "platform/assets/AssetStore.h"

std::shared_ptr<TextAsset> TextAsset::LoadFile(const std::filesystem::path& file, const std::string& path,
                                               AssetStore&) {
    auto asset = std::make_shared<TextAsset>();
    asset->text = ReadWholeFile(file, path + extension);
    return asset;
}
