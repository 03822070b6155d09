#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

// A picture being drawn for a sprite: straight-alpha RGBA in floats, painted with shapes given as signed
// distance functions (negative inside, in pixels), each edge antialiased over one pixel. Coordinates run
// from the top-left corner, x right and y down, in pixels.
class SpriteCanvas {
public:
    using Shape = std::function<float(glm::vec2)>;
    using Paint = std::function<glm::vec4(glm::vec2)>;

    SpriteCanvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    // Paints `color` over the picture wherever `shape` is inside.
    void Fill(const Shape& shape, glm::vec4 color);
    // Paints a colour that varies over the picture wherever `shape` is inside.
    void Fill(const Shape& shape, const Paint& paint);
    // Writes the picture as a PNG file; throws std::runtime_error naming the file when it cannot.
    void Save(const std::filesystem::path& file) const;

private:
    int _width;
    int _height;
    std::vector<glm::vec4> _pixels;
};

// A colour written as 0xRRGGBB.
inline glm::vec4 Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}
inline const glm::vec4 white = Hex(0xFFFFFF);

// Signed distances to the basic shapes, in pixels.
namespace Sdf {
float Circle(glm::vec2 p, glm::vec2 center, float radius);
float RoundedBox(glm::vec2 p, glm::vec2 center, glm::vec2 halfSize, float radius);
// A stroke of width 2 * radius along the segment from a to b, with round ends.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
// A convex polygon with its corners in either winding.
float Convex(glm::vec2 p, const std::vector<glm::vec2>& corners);
float Ring(glm::vec2 p, glm::vec2 center, float radius, float halfWidth);
float Ellipse(glm::vec2 p, glm::vec2 center, glm::vec2 radii);
inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Subtract(float a, float b) {
    return a > -b ? a : -b;
}
inline float Intersect(float a, float b) {
    return a > b ? a : b;
}
}  // namespace Sdf
