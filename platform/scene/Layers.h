#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

// The named layers objects can sit on (0 to 31). Physics queries filter by a mask of layer bits.
struct Layers {
    static constexpr std::array<std::string_view, 6> names = {"Default",   "Wall",    "UI",
                                                              "Character", "Ragdoll", "Ignore Raycast"};
    static constexpr int count = 32;

    // The index of a named layer, or -1.
    static constexpr int Index(std::string_view name) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name)
                return static_cast<int>(i);
        }
        return -1;
    }
    static constexpr std::string_view Name(int index) {
        return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string_view();
    }
    static constexpr unsigned Mask(std::initializer_list<std::string_view> layerNames) {
        unsigned mask = 0;
        for (auto name : layerNames) {
            int index = Index(name);
            if (index >= 0)
                mask |= 1u << index;
        }
        return mask;
    }
    static constexpr unsigned all = ~0u;
};
