#include "platform/log/DebugLog.h"

#include <algorithm>
#include <cstdio>

// A log that kept nothing would make every message vanish unseen, so it keeps at least one.
DebugLog::DebugLog(std::size_t capacity) : _capacity(std::max<std::size_t>(capacity, 1)) {}

void DebugLog::Log(std::string message) {
    if (_echo)
        std::fprintf(stderr, "%s\n", message.c_str());
    if (_messages.size() == _capacity) {
        _messages.pop_front();
        ++_dropped;
    }
    _messages.push_back(std::move(message));
}

std::vector<std::string> DebugLog::Messages() const {
    return {_messages.begin(), _messages.end()};
}

void DebugLog::Clear() {
    _messages.clear();
    _dropped = 0;
}
