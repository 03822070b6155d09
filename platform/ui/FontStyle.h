#pragma once

#include "platform/ui/NamedEnum.h"

// The weight a label is set in.
enum class FontStyle { Normal, Bold };

template <>
struct FieldCodec<FontStyle> {
    static Assigner<FontStyle> Parse(const TemplateValue& v) {
        static constexpr std::array<std::string_view, 2> names = {"Normal", "Bold"};
        return ParseNamedEnum<FontStyle>(v, names);
    }
};
