#pragma once

#include <functional>
#include <string>

#include "platform/analytics/Analytics.h"

// An analytics sink in the browser page's local storage: the events as JSON lines under one key, the
// newest `keep` of them and at most `maxBytes` of text, so the page's storage cannot fill up with them
// (whatever else was left under the key, newlines or not). When the storage refuses the log, the old
// lines give way to the newest; a write refused even then loses that event and calls `onRefused` once;
// the game carries on.
class WebAnalytics final : public Analytics {
public:
    static constexpr const char* defaultKey = "bombtag.analytics";

    explicit WebAnalytics(std::string key = defaultKey, int keep = 500, std::size_t maxBytes = 128 * 1024);

    // Called once, at the first event the storage refuses; empty for none.
    std::function<void()> onRefused;

protected:
    void Record(const AnalyticsEvent& event) override;

private:
    std::string _key;
    int _keep;
    std::size_t _maxBytes;
    bool _refused = false;
};
