#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/util/Color.h"

class AssetStore;

// How a surface is drawn: a shader name and named colour and number properties ("_Color", "_Color1", ...).
// Read from a JSON file: {"shader": "Lit", "colors": {"_Color": "#FF8800"}, "floats": {"_Glossiness": 0.2}}.
// The shaders the renderer knows:
//   "Lit"          diffuse light and ambient on "_Color" (the default);
//   "Unlit"        "_Color" as it is;
//   "Toon"         two tones: "_Color" where the light falls, "_ColorDimCurve" where it does not;
//   "Transparent"  lit like "Lit", blended by the colour's alpha and drawn after opaque surfaces;
//   "Sky"          the sky's vertical gradient from "_Color1" (bottom) to "_Color2" (top).
// Any other material whose "_Color" has an alpha below 1 is blended too. Meshes show the side their
// triangles wind clockwise on (as the primitives do, seen from outside); "_Cull": 0 shows both sides.
// A file naming any other shader, or with colours or numbers that are not objects of valid values (a
// number beyond the float range included), is refused with its name and the bad node.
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
    bool HasColor(const std::string& property) const { return colors.count(property) != 0; }
    float GetFloat(const std::string& property, float fallback = 0.0f) const {
        auto it = floats.find(property);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(const std::string& property, float value) { floats[property] = value; }

    // The number standing for a property name the renderer or the game reads (those named above, and
    // "_OutlineColor"), the same in every run; throws std::out_of_range naming any other property.
    static int PropertyToID(std::string_view property);
    // The name behind a number from PropertyToID; throws std::out_of_range for any other number.
    static const std::string& PropertyName(int id);
    void SetColor(int id, Color value) { SetColor(PropertyName(id), value); }
    Color GetColor(int id) const { return GetColor(PropertyName(id)); }

    // A copy that can be changed without touching this material.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    // Whether the renderer blends this material over what is behind it.
    bool IsTransparent() const;
};
