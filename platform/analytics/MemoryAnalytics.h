#pragma once

#include <vector>

#include "platform/analytics/Analytics.h"

// An analytics sink that keeps every event in memory, in order: the headless default and what tests read.
class MemoryAnalytics final : public Analytics {
public:
    const std::vector<AnalyticsEvent>& events() const { return _events; }

protected:
    void Record(const AnalyticsEvent& event) override { _events.push_back(event); }

private:
    std::vector<AnalyticsEvent> _events;
};
