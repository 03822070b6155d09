#pragma once

#include <functional>
#include <string>

#include "platform/analytics/Analytics.h"

// An analytics sink in the browser page's local storage: the events as JSON lines under one key, the
// newest `keep` of them, so the page's storage cannot fill up with them. A write the storage refuses
// loses that event and calls `onRefused` once; the game carries on.
class WebAnalytics final : public Analytics {
public:
    explicit WebAnalytics(std::string key = "bombtag.analytics", int keep = 500);

    // Called once, at the first event the storage refuses; empty for none.
    std::function<void()> onRefused;

protected:
    void Record(const AnalyticsEvent& event) override;

private:
    std::string _key;
    int _keep;
    bool _refused = false;
};
