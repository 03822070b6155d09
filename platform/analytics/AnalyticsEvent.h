#pragma once

#include <string>

// One level event as the analytics service receives it: a level start, or a level finish with its
// completion flag and score. The level is the level number as the game writes it (decimal text).
struct AnalyticsEvent {
    enum class Kind { LevelStarted, LevelFinished };

    Kind kind = Kind::LevelStarted;
    std::string level;
    bool completed = false;  // level finished only
    float score = 0.0f;      // level finished only
    std::string time;        // when it happened, ISO-8601 in UTC ("2025-03-01T12:00:00.250Z")

    // The event as one line of JSON, without the line break:
    // {"event":"level_started","level":"7","time":"..."} or
    // {"event":"level_finished","completed":true,"score":1,"level":"7","time":"..."}.
    std::string JsonLine() const;
};
