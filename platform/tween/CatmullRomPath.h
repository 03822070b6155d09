#pragma once

#include <glm/glm.hpp>
#include <vector>

// A smooth curve through a list of points (uniform Catmull-Rom), walked by distance so that a tween
// along it moves at an even speed. An open path's ends continue straight; a closed path runs from the
// last point back to the first with the tangents wrapped around.
class CatmullRomPath {
public:
    // `resolution` is the number of straight pieces per segment used to measure the curve's length.
    CatmullRomPath(std::vector<glm::vec3> points, bool closed, int resolution);

    // The point at `fraction` (clamped to 0..1) of the path's length.
    glm::vec3 PointAt(float fraction) const;
    // The length of the path as measured.
    float length() const { return _lengths.empty() ? 0.0f : _lengths.back(); }

private:
    // The point at parameter `u` (0..1) of segment `segment`.
    glm::vec3 Evaluate(int segment, float u) const;
    const glm::vec3& Control(int index) const;

    std::vector<glm::vec3> _points;
    bool _closed;
    int _resolution;
    int _segments;
    std::vector<glm::vec3> _ends;  // the extra control points beyond an open path's two ends
    std::vector<float> _lengths;   // path length at each measuring sample, starting at 0
};
