#include "platform/web/WebAnalytics.h"

#include <algorithm>

#include "platform/web/WebStorage.h"

WebAnalytics::WebAnalytics(std::string key, int keep) : _key(std::move(key)), _keep(std::max(keep, 1)) {}

void WebAnalytics::Record(const AnalyticsEvent& event) {
    std::string lines = WebStorage::Get(_key).value_or("") + event.JsonLine() + "\n";
    // drop the oldest lines beyond the limit
    int count = static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
    std::size_t start = 0;
    for (; count > _keep; --count)
        start = lines.find('\n', start) + 1;
    if (WebStorage::Set(_key, std::string_view(lines).substr(start)) || _refused)
        return;
    _refused = true;
    if (onRefused)
        onRefused();
}
