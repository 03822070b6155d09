/*
 * Compares two meshes exactly and returns a gtest result that describes the first difference. The
 * vertex arrays come first, then the content, normal mode and name, and the faces last.
 */
#include "tests/mesh/MeshExpect.h"

#include <cstring>
#include <string>

namespace {

// Compares bytes, not values: 0.0 and -0.0 count as different, while NaNs with the same bits
// match. T must have no padding, whose bytes could differ at random. `why` is written only on a
// mismatch.
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b, const char* what, std::string& why) {
    // Equal sizes come first, because the loop reads b over a's range.
    if (a.size() != b.size()) {
        why = std::string(what) + ": " + std::to_string(a.size()) + " entries against " +
              std::to_string(b.size());
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0) {
            why = std::string(what) + " differ first at " + std::to_string(i);
            return false;
        }
    }
    return true;
}

}  // namespace

testing::AssertionResult SameMesh(const Kelda::MeshX& a, const Kelda::MeshX& b) {
    std::string why;
    // The chain stops at the first mismatch, so `why` describes that array and is not overwritten
    // by a later one.
    bool same = SameBits(a.positions, b.positions, "positions", why) &&
                SameBits(a.posIndices, b.posIndices, "posIndices", why) &&
                SameBits(a.normals, b.normals, "normals", why) &&
                SameBits(a.tangents, b.tangents, "tangents", why) && SameBits(a.uvs0, b.uvs0, "uvs0", why) &&
                SameBits(a.uvs1, b.uvs1, "uvs1", why) && SameBits(a.uvs2, b.uvs2, "uvs2", why) &&
                SameBits(a.uvs3, b.uvs3, "uvs3", why);
    if (!same) {
        return testing::AssertionFailure() << why;
    }
    if (a.content != b.content || a.normalPerPosition != b.normalPerPosition || a.name != b.name) {
        return testing::AssertionFailure() << "content, normal mode or name differ";
    }
    // Has to precede the loop, which indexes b's submeshes by a's count; the face counts below
    // guard the inner loop in the same way.
    if (a.submeshes.size() != b.submeshes.size()) {
        return testing::AssertionFailure() << "submesh counts differ";
    }
    for (size_t s = 0; s < a.submeshes.size(); ++s) {
        const Kelda::FaceList& fa = a.submeshes[s].faces;
        const Kelda::FaceList& fb = b.submeshes[s].faces;
        if (fa.Count() != fb.Count()) {
            return testing::AssertionFailure() << "submesh " << s << " face counts differ";
        }
        for (int32_t f = 0; f < fa.Count(); ++f) {
            // With both end iterators given, std::equal also compares lengths, so a triangle
            // against a quad is a difference and not a read past the end.
            if (!std::equal(fa[f].begin(), fa[f].end(), fb[f].begin(), fb[f].end())) {
                return testing::AssertionFailure() << "submesh " << s << " face " << f << " differs";
            }
        }
    }
    return testing::AssertionSuccess();
}
