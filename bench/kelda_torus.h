#pragma once

// The closed quad torus every subdivision benchmark uses, as plain arrays so that both libraries
// start from exactly the same grid.
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct TorusGrid {
    std::vector<glm::vec3> positions;  // one per grid point
    std::vector<glm::vec3> normals;    // one per grid point
    std::vector<glm::vec2> uvs;        // one per grid point
    std::vector<int> sizes;            // corners per face
    std::vector<int> corners;          // the faces' corners, one face after the other
};

// A torus of rings x segments quads with one point per grid crossing. With `pentagon`, the first two
// quads of the first ring become one pentagon and the triangle that closes the surface beside it (a
// closed surface cannot have a single odd face), so the mesh is no longer all quads.
inline TorusGrid MakeTorusGrid(int rings, int segments, bool pentagon = false) {
    TorusGrid grid;
    const float tau = 2.0f * std::numbers::pi_v<float>;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            float u = tau * static_cast<float>(r) / static_cast<float>(rings);
            float w = tau * static_cast<float>(s) / static_cast<float>(segments);
            grid.positions.emplace_back((2.0f + std::cos(w)) * std::cos(u),
                                        (2.0f + std::cos(w)) * std::sin(u), std::sin(w));
            grid.normals.emplace_back(std::cos(w) * std::cos(u), std::cos(w) * std::sin(u), std::sin(w));
            grid.uvs.emplace_back(static_cast<float>(r) / static_cast<float>(rings),
                                  static_cast<float>(s) / static_cast<float>(segments));
        }
    }
    auto at = [&](int r, int s) { return (r % rings) * segments + s % segments; };
    grid.sizes.reserve(static_cast<size_t>(rings) * segments);
    grid.corners.reserve(static_cast<size_t>(rings) * segments * 4);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            if (pentagon && r == 0 && s < 2) {
                if (s == 0) {
                    grid.sizes.insert(grid.sizes.end(), {5, 3});
                    grid.corners.insert(grid.corners.end(), {at(0, 0), at(1, 0), at(1, 1), at(1, 2), at(0, 2),
                                                             at(0, 0), at(0, 2), at(0, 1)});
                }
                continue;
            }
            grid.sizes.push_back(4);
            grid.corners.insert(grid.corners.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    return grid;
}

// Grid sizes for about 10k, 100k and 1M faces.
inline int TorusRings(long faces) {
    return faces <= 10000 ? 100 : faces <= 100000 ? 400 : 1000;
}
