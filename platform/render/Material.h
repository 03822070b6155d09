#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/util/Color.h"

class AssetStore;

// How a surface is drawn: a shader name and named colour and number properties ("_Color", "_Color1", ...).
// Read from a JSON file: {"shader": "Lit", "colors": {"_Color": "#FF8800"}, "floats": {"_Glossiness": 0.2}}.
struct Material {
    static constexpr const char* extension = ".mat.json";
    static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file, const std::string& path,
                                              AssetStore& assets);

    std::string name;
    std::string shader = "Lit";
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;

    Color color() const { return GetColor("_Color"); }
    void SetColor(const std::string& property, Color value) { colors[property] = value; }
    Color GetColor(const std::string& property) const {
        auto it = colors.find(property);
        return it == colors.end() ? Color::White() : it->second;
    }
};
