#include "platform/web/WebAnalytics.h"

#include <algorithm>

#include "platform/web/WebStorage.h"

WebAnalytics::WebAnalytics(std::string key, int keep, std::size_t maxBytes)
    : _key(std::move(key)), _keep(std::max(keep, 1)), _maxBytes(maxBytes) {}

void WebAnalytics::Record(const AnalyticsEvent& event) {
    std::string newest = event.JsonLine() + "\n";
    std::string lines = WebStorage::Get(_key).value_or("");
    // text after the last newline is no whole line of ours, and would run into the newest
    lines.erase(lines.rfind('\n') + 1);
    lines += newest;
    // drop the oldest lines beyond the limit
    int count = static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
    std::size_t start = 0;
    for (; count > _keep; --count)
        start = lines.find('\n', start) + 1;
    // and beyond the size, starting at a whole line
    if (lines.size() - start > _maxBytes)
        start = lines.find('\n', lines.size() - _maxBytes - 1) + 1;
    if (WebStorage::Set(_key, std::string_view(lines).substr(start)) || WebStorage::Set(_key, newest) ||
        _refused)
        return;
    _refused = true;
    if (onRefused)
        onRefused();
}
