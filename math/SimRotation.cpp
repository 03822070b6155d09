#include "math/SimRotation.h"

#include <limits>

#include "math/SimMath.h"

namespace SimMath {

glm::quat AngleAxis(float angle, const glm::vec3& axis) {
    float half = angle * 0.5f;
    glm::vec3 v = axis * Sin(half);
    return glm::quat(Cos(half), v.x, v.y, v.z);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat to = b;
    float cosine = glm::dot(a, b);
    // the shorter way round: q and -q are the same rotation
    if (cosine < 0.0f) {
        to = -b;
        cosine = -cosine;
    }
    // nearly the same rotation: the angle's sine is too small to divide by, and a straight blend is as good
    if (cosine > 1.0f - std::numeric_limits<float>::epsilon()) {
        return glm::quat(a.w + t * (to.w - a.w), a.x + t * (to.x - a.x), a.y + t * (to.y - a.y),
                         a.z + t * (to.z - a.z));
    }
    float angle = Acos(cosine);
    return (Sin((1.0f - t) * angle) * a + Sin(t * angle) * to) / Sin(angle);
}

}  // namespace SimMath
