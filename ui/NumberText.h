#pragma once

#include <string>

// How the interface writes numbers.
struct NumberText {
    // A float in general form without separators: 4 -> "4", 1.5 -> "1.5".
    static std::string General(float value);
    // An integer with thousands separators: 1234 -> "1,234".
    static std::string Grouped(long long value);
};
