#include "platform/render/Material.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.h"

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file, const std::string& path,
                                             AssetStore&) {
    std::string name = path + extension;
    std::ifstream in(file, std::ios::binary);
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw AssetError(name + ": not a JSON object");
    auto material = std::make_shared<Material>();
    material->name = path;
    if (json.contains("shader")) {
        if (!json["shader"].is_string())
            throw AssetError(name + ": /shader: expected a string");
        material->shader = json["shader"].get<std::string>();
    }
    if (json.contains("colors")) {
        for (const auto& [key, value] : json["colors"].items()) {
            auto color = value.is_string() ? Color::FromHex(value.get<std::string>()) : std::nullopt;
            if (!color)
                throw AssetError(name + ": /colors/" + key + ": expected a colour \"#RRGGBB\"");
            material->colors[key] = *color;
        }
    }
    if (json.contains("floats")) {
        for (const auto& [key, value] : json["floats"].items()) {
            if (!value.is_number())
                throw AssetError(name + ": /floats/" + key + ": expected a number");
            material->floats[key] = value.get<float>();
        }
    }
    return material;
}
