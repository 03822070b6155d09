#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

// A colour as four floats r, g, b, a, nominally 0 to 1 (values above 1 are kept: they brighten).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // "#RRGGBB" or "#RRGGBBAA" (the "#" optional); nothing for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    // "#RRGGBB", or "#RRGGBBAA" when alpha is not 1; channels clamped to 0..1 for the text.
    std::string ToHex() const;

    // Hexcone HSV with H, S, V all 0 to 1; hue 0 for grey.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // Back to RGB with alpha 1, without clamping: V above 1 gives channels above 1.
    static Color HSVToRGB(float h, float s, float v);

    glm::vec4 vec4() const { return {r, g, b, a}; }
    static Color Lerp(Color from, Color to, float t);
    bool operator==(const Color&) const = default;
};
