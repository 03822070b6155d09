/*
 * Paints shapes into a float RGBA picture and writes it out as 8-bit PNG data. Fill asks the shape
 * for its distance at each pixel centre, turns that into coverage and blends the paint over what
 * earlier calls left, so the order of calls decides what ends up on top. The Sdf functions supply
 * the distances, and one shape callable may combine several of them. Colours stay in floats until
 * Save rounds them.
 */
#include "SpriteCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FrameImage.h"

SpriteCanvas::SpriteCanvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height, glm::vec4(0.0f)) {}

void SpriteCanvas::Fill(const Shape& shape, glm::vec4 color) {
    Fill(shape, [color](glm::vec2) { return color; });
}

void SpriteCanvas::Fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A ramp one pixel wide centred on the edge: distance -0.5 gives 1, 0 gives 0.5 and
            // 0.5 gives 0.
            float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage <= 0.0f)
                continue;
            glm::vec4 src = paint(p);
            src.w *= coverage;
            glm::vec4& dst = _pixels[static_cast<std::size_t>(y) * _width + x];
            // "over" with straight alpha
            float a = src.w + dst.w * (1.0f - src.w);
            // Straight alpha needs the weighted sum divided by a again; half-transparent white
            // over opaque black gives a = 1 and grey 0.5. When both are fully transparent a is 0,
            // and the test avoids dividing by it.
            glm::vec3 rgb = a > 0.0f ? (glm::vec3(src) * src.w + glm::vec3(dst) * dst.w * (1.0f - src.w)) / a
                                     : glm::vec3(0.0f);
            dst = glm::vec4(rgb, a);
        }
    }
}

void SpriteCanvas::Save(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> bytes(_pixels.size() * 4);
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        glm::vec4 c = glm::clamp(_pixels[i], 0.0f, 1.0f);
        for (int k = 0; k < 4; ++k)
            bytes[i * 4 + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
    }
    WritePng(file, _width, _height, bytes.data());
}

namespace Sdf {
float Circle(glm::vec2 p, glm::vec2 center, float radius) {
    return glm::length(p - center) - radius;
}

float RoundedBox(glm::vec2 p, glm::vec2 center, glm::vec2 halfSize, float radius) {
    // With half size 10 and radius 2, a point 10 right of the centre gives q = (2, -8) and a
    // distance of 2 + 0 - 2 = 0, on the edge.
    glm::vec2 q = glm::abs(p - center) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    glm::vec2 ab = b - a;
    // The floor on the divisor lets a equal b: t is then 0 and the stroke becomes a disc around a.
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - radius;
}

float Convex(glm::vec2 p, const std::vector<glm::vec2>& corners) {
    // winding-independent: the distance outside the farthest edge, signed by which side is inside
    glm::vec2 centroid(0.0f);
    for (glm::vec2 c : corners)
        centroid += c;
    centroid /= static_cast<float>(corners.size());
    float d = -1e9f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        glm::vec2 a = corners[i];
        glm::vec2 b = corners[(i + 1) % corners.size()];
        glm::vec2 n = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
        // The centroid of a convex polygon lies inside, so a normal pointing towards it is turned
        // outwards.
        if (glm::dot(centroid - a, n) > 0.0f)
            n = -n;
        d = std::max(d, glm::dot(p - a, n));
    }
    return d;
}

float Ring(glm::vec2 p, glm::vec2 center, float radius, float halfWidth) {
    return std::abs(glm::length(p - center) - radius) - halfWidth;
}

float Ellipse(glm::vec2 p, glm::vec2 center, glm::vec2 radii) {
    // a scaled circle: exact enough for pictures of this size
    glm::vec2 q = (p - center) / radii;
    float k = glm::length(q);
    // Zero on the outline, but too small along the longer axis: with radii (20, 10), a point 5
    // pixels beyond the long end gives 0.25 * 10 = 2.5.
    return (k - 1.0f) * std::min(radii.x, radii.y);
}
}  // namespace Sdf
