/*
 * Builds one event per report, stamps it and passes it on. Each reporting method fills in just the
 * fields its kind uses and leaves the others at their defaults. Send then adds the time, so the
 * sink and the observer see the same stamp.
 */
#include "platform/analytics/Analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>

void Analytics::LevelStarted(const std::string& levelText) {
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::LevelStarted;
    event.level = levelText;
    Send(std::move(event));
}

void Analytics::LevelFinished(bool completed, float score, const std::string& levelText) {
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::LevelFinished;
    event.level = levelText;
    event.completed = completed;
    event.score = score;
    Send(std::move(event));
}

void Analytics::SkinBought(const std::string& id, int price) {
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::SkinBought;
    event.id = id;
    event.price = price;
    Send(std::move(event));
}

std::string Analytics::NowText() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // One clock reading supplies both the seconds and the milliseconds; two readings could
    // straddle a second and pair the wrong halves. The padding below turns 7 ms into ".007".
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
    char text[48];
    std::snprintf(text, sizeof text, "%s.%03dZ", date, static_cast<int>(millis));
    return text;
}

void Analytics::Send(AnalyticsEvent event) {
    event.time = NowText();
    Record(event);
    if (observer)
        observer(event);
}
