#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

// The JSON of an asset file, members in the order the file gives them.
using AssetJson = nlohmann::ordered_json;

// What a JSON asset file may weigh: far more than any of the game's needs.
inline constexpr std::uintmax_t maxAssetJsonBytes = std::uintmax_t(4) << 20;

// Parses the JSON text of the asset `name`, refusing deep nesting, a huge number of values, a repeated key
// and numbers beyond a double; an AssetError names the asset, the line and column, and the JSON pointer.
AssetJson ParseAssetJson(const std::string& text, const std::string& name);

// Reads and parses a JSON asset file that must hold one object (a material, a mesh cage).
AssetJson ReadAssetJsonObject(const std::filesystem::path& file, const std::string& name);
