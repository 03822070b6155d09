#include "platform/anim/RigPart.h"

#include <array>

std::string_view RigPartName(RigPart part) {
    static constexpr std::array<std::string_view, rigPartCount> names = {"",     "Hips", "Body", "Head",
                                                                         "ArmL", "ArmR", "LegL", "LegR"};
    return names[static_cast<std::size_t>(part)];
}
