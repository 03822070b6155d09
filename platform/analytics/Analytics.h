#pragma once

#include <functional>
#include <string>

#include "platform/analytics/AnalyticsEvent.h"

// The analytics service: the game reports each level's start and finish, and each look bought, here. The
// events are stamped with the current UTC time and handed to the sink (a file, or memory in tests); the
// observer, when set, sees each event right after the sink has it.
class Analytics {
public:
    virtual ~Analytics() = default;

    // Reports that a level began; `levelText` is the level number as text.
    void LevelStarted(const std::string& levelText);
    // Reports that a level ended, won (`completed`) or lost, with its score.
    void LevelFinished(bool completed, float score, const std::string& levelText);
    // Reports that the player bought the look `id` for `price` coins.
    void SkinBought(const std::string& id, int price);

    // Called with every event after the sink has taken it; empty for none.
    std::function<void(const AnalyticsEvent&)> observer;

protected:
    // Takes one stamped event.
    virtual void Record(const AnalyticsEvent& event) = 0;

private:
    // The current time as ISO-8601 UTC with milliseconds, as events carry it.
    static std::string NowText();
    void Send(AnalyticsEvent event);
};
