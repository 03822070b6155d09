/*
 * Formats numbers as text, a float through snprintf and an integer by inserting commas.
 */
#include "ui/NumberText.h"

#include <cstdio>
#include <cstdlib>

std::string NumberText::General(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

std::string NumberText::Grouped(long long value) {
    std::string digits = std::to_string(std::llabs(value));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 1234 gets one before the 2.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return value < 0 ? "-" + grouped : grouped;
}
