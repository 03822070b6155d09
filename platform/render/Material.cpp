/*
 * Reads a material from its JSON file, numbers the known property names and decides whether a
 * material is blended. Loading starts from the defaults and overwrites only what the file gives;
 * the first bad node throws, so a half-read material never reaches the caller. A property's number
 * is its index in one fixed table that both lookups share, so each lookup undoes the other.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetJson.h"

namespace {
// The shaders the renderer draws; a name it does not know is a typing error in the file.
constexpr const char* knownShaders[] = {"Lit", "Unlit", "Toon", "Transparent", "Sky"};
}  // namespace

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file, const std::string& path,
                                             AssetStore&) {
    std::string name = path + extension;
    AssetJson json = ReadAssetJsonObject(file, name);
    auto material = std::make_shared<Material>();
    material->name = path;
    if (json.contains("shader")) {
        if (!json["shader"].is_string())
            throw AssetError(name + ": /shader: expected a string");
        material->shader = json["shader"].get<std::string>();
        if (std::find(std::begin(knownShaders), std::end(knownShaders), material->shader) ==
            std::end(knownShaders))
            throw AssetError(name + ": /shader: unknown shader \"" + material->shader +
                             "\" (known: Lit, Unlit, Toon, Transparent, Sky)");
    }
    if (json.contains("colors")) {
        if (!json["colors"].is_object())
            throw AssetError(name + ": /colors: expected an object of colours by property name");
        for (const auto& [key, value] : json["colors"].items()) {
            // A value that is not a string ends up as an empty colour, like a badly written one,
            // so both get the same message.
            auto color = value.is_string() ? Color::FromHex(value.get<std::string>()) : std::nullopt;
            if (!color)
                throw AssetError(name + ": /colors/" + key + ": expected a colour \"#RRGGBB\"");
            material->colors[key] = *color;
        }
    }
    if (json.contains("floats")) {
        if (!json["floats"].is_object())
            throw AssetError(name + ": /floats: expected an object of numbers by property name");
        for (const auto& [key, value] : json["floats"].items()) {
            if (!value.is_number())
                throw AssetError(name + ": /floats/" + key + ": expected a number");
            double number = value.get<double>();
            // The comparison is negated so that a NaN, for which <= is false, is refused too. 1e39
            // is a valid double but stops here, before the cast to float.
            if (!(std::abs(number) <= std::numeric_limits<float>::max()))
                throw AssetError(name + ": /floats/" + key + ": the number does not fit a float");
            material->floats[key] = static_cast<float>(number);
        }
    }
    return material;
}

namespace {
// Fixed when the program is built, so games on several threads read one table and none of them writes it.
const std::array<std::string, 7>& PropertyNames() {
    // The order sets the numbers: "_Color" is 0 and "_Cull" is 5. A name inserted before the end
    // would shift the numbers of those after it.
    static const std::array<std::string, 7> names = {
        "_Color", "_Color1", "_Color2", "_ColorDimCurve", "_Glossiness", "_Cull", "_OutlineColor"};
    return names;
}
}  // namespace

int Material::PropertyToID(std::string_view property) {
    const auto& names = PropertyNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == property)
            return static_cast<int>(i);
    }
    throw std::out_of_range("no material property named \"" + std::string(property) + "\"");
}

// The reference points into the static table, so it stays valid after the call.
const std::string& Material::PropertyName(int id) {
    const auto& names = PropertyNames();
    if (id < 0 || static_cast<std::size_t>(id) >= names.size())
        throw std::out_of_range("no material property with id " + std::to_string(id));
    return names[static_cast<std::size_t>(id)];
}

// The shader decides first: "Transparent" blends even at full alpha, and "Sky" does not even with
// a "_Color" of alpha 0.5. Without a "_Color" the other shaders are judged by Color::White().
bool Material::IsTransparent() const {
    if (shader == "Transparent")
        return true;
    if (shader == "Sky")
        return false;
    return color().a < 1.0f;
}
