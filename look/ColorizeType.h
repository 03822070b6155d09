#pragma once

namespace Entities {
// The colour shifts of a level's mood.
enum class ColorizeType : int { Shade = 0, Complementary = 1, Saturation = 2, FogConvert = 3 };
}  // namespace Entities
