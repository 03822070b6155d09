#pragma once

#include <string>

#include "platform/anim/CharacterClips.h"
#include "platform/assets/Fields.h"

// The name of a built-in clip as a template field: checked when the template loads, so a misspelt clip
// is reported with the file and the node instead of leaving an object still.
struct ClipName {
    std::string name;  // empty: none

    bool empty() const { return name.empty(); }
};

template <>
struct FieldCodec<ClipName> {
    static Assigner<ClipName> Parse(const TemplateValue& v) {
        std::string name = v.AsString();
        if (!name.empty() && !CharacterClips::Find(name))
            v.Fail("unknown clip \"" + name + "\"");
        return AssignValue(ClipName{name});
    }
};
