#pragma once

#include "platform/ui/NamedEnum.h"

// Where a block of text sits in its box: vertically upper, middle or lower, and each line left,
// centred or right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct FieldCodec<TextAnchor> {
    static Assigner<TextAnchor> Parse(const TemplateValue& v) {
        static constexpr std::array<std::string_view, 9> names = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                                  "LowerLeft",  "LowerCenter",  "LowerRight"};
        return ParseNamedEnum<TextAnchor>(v, names);
    }
};
