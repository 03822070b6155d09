#pragma once

#include "mesh/VertexContent.h"

namespace Kelda {

// Tests of single channel bits in a VertexContent value.
class VertexContentMethods {
public:
    // Whether `c` has the position bit.
    static constexpr bool HasPosition(VertexContent c) { return Has(c, VertexContent::pos); }
    // Whether `c` has the normal bit.
    static constexpr bool HasNormal(VertexContent c) { return Has(c, VertexContent::normal); }
    // Whether `c` has the tangent bit.
    static constexpr bool HasTangent(VertexContent c) { return Has(c, VertexContent::tangent); }
    // Whether `c` has the bit of texture-coordinate set 0.
    static constexpr bool HasUV0(VertexContent c) { return Has(c, VertexContent::uv0); }
    // Whether `c` has the bit of texture-coordinate set 1.
    static constexpr bool HasUV1(VertexContent c) { return Has(c, VertexContent::uv1); }
    // Whether `c` has the bit of texture-coordinate set 2.
    static constexpr bool HasUV2(VertexContent c) { return Has(c, VertexContent::uv2); }
    // Whether `c` has the bit of texture-coordinate set 3.
    static constexpr bool HasUV3(VertexContent c) { return Has(c, VertexContent::uv3); }
    // Whether `c` has the bit of texture-coordinate set `set` (0 to 3).
    static constexpr bool HasUV(VertexContent c, int set) {
        return Has(c, static_cast<VertexContent>(static_cast<int32_t>(VertexContent::uv0) << set));
    }

private:
    static constexpr bool Has(VertexContent c, VertexContent bit) { return (c & bit) != VertexContent::none; }
};

}  // namespace Kelda
