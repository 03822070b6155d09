#pragma once

#include <glm/glm.hpp>

#include "platform/util/Random.h"

// Plane geometry and list helpers shared by the game.
class MathUtil {
public:
    // The unit vector (cos, sin) of an angle in degrees, anticlockwise from +x.
    static glm::vec2 AngularPos(float angle);
    // The i-th cell of a square spiral of lattice cells around the origin; -1 is the centre.
    static glm::vec2 SpiralPos(int i);

    // Reorders the list in place with draws from `random`, every permutation equally likely (forward
    // Fisher-Yates).
    template <class List>
    static void Shuffle(List& ts, Random& random) {
        int n = static_cast<int>(ts.size());
        for (int k = 0; k < n - 1; ++k) {
            int r = random.Range(k, n);
            auto a = ts[k];
            auto b = ts[r];
            ts[k] = b;
            ts[r] = a;
        }
    }
};
