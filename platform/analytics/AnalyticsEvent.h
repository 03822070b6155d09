#pragma once

#include <string>

// One event as the analytics service receives it: a level start, a level finish with its completion flag
// and score, or a look bought with its id and price. The level is the level number as the game writes it
// (decimal text).
struct AnalyticsEvent {
    enum class Kind { LevelStarted, LevelFinished, SkinBought };

    Kind kind = Kind::LevelStarted;
    std::string level;
    bool completed = false;  // level finished only
    float score = 0.0f;      // level finished only
    std::string id;          // skin bought only: the look's id
    int price = 0;           // skin bought only: the coins it cost
    std::string time;        // when it happened, ISO-8601 in UTC ("2025-03-01T12:00:00.250Z")

    // The event as one line of JSON, without the line break:
    // {"event":"level_started","level":"7","time":"..."} or
    // {"event":"level_finished","completed":true,"score":1,"level":"7","time":"..."} or
    // {"event":"skin_bought","id":"...","price":25,"time":"..."}.
    std::string JsonLine() const;
};
