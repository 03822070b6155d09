#pragma once

#include <cstdint>

namespace Kelda {

// Which attribute channels a mesh carries or an operation covers, one bit per channel.
enum class VertexContent : int32_t {
    none = 0,
    pos = 1,
    normal = 2,
    tangent = 4,
    uv0 = 8,
    uv1 = 16,
    uv2 = 32,
    uv3 = 64,
    full = 127,
};

constexpr VertexContent operator|(VertexContent a, VertexContent b) {
    return static_cast<VertexContent>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

constexpr VertexContent operator&(VertexContent a, VertexContent b) {
    return static_cast<VertexContent>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

constexpr VertexContent& operator|=(VertexContent& a, VertexContent b) {
    return a = a | b;
}

}  // namespace Kelda
