/*
 * Converts colours between float channels, hex text and hue, saturation and value, and blends two
 * of them. Channels and hue run from 0 to 1, hue being a fraction of a full turn. Hex output
 * clamps its channels, while the HSV conversions pass out-of-range values through.
 */
#include "platform/util/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/util/HexDigit.h"

namespace {
// Rounding to nearest lets a byte survive the trip through a float: 128 / 255 comes back as 128.
int Byte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    // Alpha starts at 1, so six digits give an opaque colour.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = HexDigit(hex[i]);
        int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
    char text[10];
    // Tests the rounded byte, so an alpha of 0.999 also gets the short form.
    if (Byte(a) == 255) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", Byte(r), Byte(g), Byte(b));
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", Byte(r), Byte(g), Byte(b), Byte(a));
    }
    return text;
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float maxChannel = std::max({rgb.r, rgb.g, rgb.b});
    float minChannel = std::min({rgb.r, rgb.g, rgb.b});
    float delta = maxChannel - minChannel;
    v = maxChannel;
    s = maxChannel > 0.0f ? delta / maxChannel : 0.0f;
    // Greys have no hue and would divide by zero below, so they report 0.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (maxChannel == rgb.r) {
        sixths = (rgb.g - rgb.b) / delta;
    } else if (maxChannel == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / delta;
    }
    // Reds leaning to blue come out negative and are wrapped: (1, 0, 0.5) gives -0.5 sixths, about
    // -0.083, then 0.917.
    h = sixths / 6.0f;
    if (h < 0.0f)
        h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s == 0.0f)
        return {v, v, v, 1.0f};
    // Hues outside 0 to 1 wrap round: -0.25 becomes 0.75, which is 4.5 sixths and sector 4.
    float sixths = (h - std::floor(h)) * 6.0f;
    // A tiny negative hue can round up to a full turn, 6 sixths; the remainder brings it back to
    // sector 0.
    int sector = static_cast<int>(std::floor(sixths)) % 6;
    float f = sixths - std::floor(sixths);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

// The factor is clamped, so blending never goes beyond either end colour.
Color Color::Lerp(Color from, Color to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}
