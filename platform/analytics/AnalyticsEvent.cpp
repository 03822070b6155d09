#include "platform/analytics/AnalyticsEvent.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {
std::string Quoted(const std::string& text) {
    // The level text comes from the game, but a stray quote or control character must still leave one
    // well-formed line; invalid UTF-8 is replaced rather than thrown at the caller.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The shortest text that reads back as the same float: 1 for 1.0f, 0.5 for 0.5f.
std::string Number(float value) {
    if (!std::isfinite(value))
        return "null";  // JSON has no infinities
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
}  // namespace

std::string AnalyticsEvent::JsonLine() const {
    if (kind == Kind::SkinBought)
        return "{\"event\":\"skin_bought\",\"id\":" + Quoted(id) + ",\"price\":" + std::to_string(price) +
               ",\"time\":" + Quoted(time) + "}";
    if (kind == Kind::LevelStarted)
        return "{\"event\":\"level_started\",\"level\":" + Quoted(level) + ",\"time\":" + Quoted(time) + "}";
    return std::string("{\"event\":\"level_finished\",\"completed\":") + (completed ? "true" : "false") +
           ",\"score\":" + Number(score) + ",\"level\":" + Quoted(level) + ",\"time\":" + Quoted(time) + "}";
}
