#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/assets/Fields.h"

// Reads an enumeration field of a template by the name of its value ("MiddleCenter") or by its number;
// anything else is an error naming the node and the names allowed.
template <class E, std::size_t N>
Assigner<E> ParseNamedEnum(const TemplateValue& v, const std::array<std::string_view, N>& names) {
    if (v.IsNumber()) {
        int value = v.AsInt();
        if (value < 0 || static_cast<std::size_t>(value) >= N)
            v.Fail("expected a number from 0 to " + std::to_string(N - 1));
        return AssignValue(static_cast<E>(value));
    }
    if (v.IsString()) {
        std::string name = v.AsString();
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == name)
                return AssignValue(static_cast<E>(i));
        }
    }
    std::string allowed;
    for (std::string_view name : names)
        allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    v.Fail("expected one of " + allowed);
}
