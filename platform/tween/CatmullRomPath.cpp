/*
 * Measures the curve once, on construction, by cutting every segment into straight pieces and
 * storing the running length at each cut. PointAt goes the other way: it turns a fraction into a
 * distance, searches the stored lengths for the piece holding it, and hands the matching segment
 * and parameter to Evaluate. Control supplies the neighbours Evaluate needs beyond the ends,
 * wrapped or extended.
 */
#include "platform/tween/CatmullRomPath.h"

#include <algorithm>

CatmullRomPath::CatmullRomPath(std::vector<glm::vec3> points, bool closed, int resolution)
    : _points(std::move(points)), _closed(closed), _resolution(std::max(resolution, 1)) {
    int n = static_cast<int>(_points.size());
    // Fewer than two points make no segment, so the lengths stay empty and length() gives 0.
    _segments = n < 2 ? 0 : (_closed ? n : n - 1);
    if (_segments == 0)
        return;
    // an open path's ends continue the first and the last segment in a straight line
    _ends = {2.0f * _points[0] - _points[1], 2.0f * _points[n - 1] - _points[n - 2]};

    // One entry per piece plus the leading 0: 3 segments at resolution 10 give 31 entries.
    _lengths.reserve(static_cast<std::size_t>(_segments * _resolution) + 1);
    _lengths.push_back(0.0f);
    glm::vec3 previous = _points[0];
    for (int s = 0; s < _segments; ++s) {
        for (int i = 1; i <= _resolution; ++i) {
            glm::vec3 p = Evaluate(s, static_cast<float>(i) / static_cast<float>(_resolution));
            _lengths.push_back(_lengths.back() + glm::distance(previous, p));
            previous = p;
        }
    }
}

const glm::vec3& CatmullRomPath::Control(int index) const {
    int n = static_cast<int>(_points.size());
    // The second modulo brings negative indices into range: with 4 points, -1 becomes 3.
    if (_closed)
        return _points[static_cast<std::size_t>(((index % n) + n) % n)];
    if (index < 0)
        return _ends[0];
    if (index >= n)
        return _ends[1];
    return _points[static_cast<std::size_t>(index)];
}

glm::vec3 CatmullRomPath::Evaluate(int segment, float u) const {
    const glm::vec3& p0 = Control(segment - 1);
    const glm::vec3& p1 = Control(segment);
    const glm::vec3& p2 = Control(segment + 1);
    const glm::vec3& p3 = Control(segment + 2);
    float u2 = u * u;
    float u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 CatmullRomPath::PointAt(float fraction) const {
    if (_points.empty())
        return glm::vec3(0.0f);
    if (_segments == 0)
        return _points[0];
    float total = length();
    if (total <= 0.0f)
        return _points[0];
    float distance = std::clamp(fraction, 0.0f, 1.0f) * total;

    // find the measuring piece that holds the distance, then the curve parameter within it
    auto above = std::upper_bound(_lengths.begin(), _lengths.end(), distance);
    // The entry before the first greater one starts the piece. At full length nothing is greater,
    // so the clamp picks the last piece.
    int sample = std::clamp(static_cast<int>(above - _lengths.begin()) - 1, 0, _segments * _resolution - 1);
    float pieceStart = _lengths[static_cast<std::size_t>(sample)];
    float pieceLength = _lengths[static_cast<std::size_t>(sample) + 1] - pieceStart;
    float within = pieceLength > 0.0f ? (distance - pieceStart) / pieceLength : 0.0f;
    int segment = sample / _resolution;
    // At resolution 10, sample 23 and half a piece within give segment 2 and u = 0.35.
    float u = (static_cast<float>(sample % _resolution) + std::clamp(within, 0.0f, 1.0f)) /
              static_cast<float>(_resolution);
    return Evaluate(segment, u);
}
