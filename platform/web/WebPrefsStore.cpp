#include "platform/web/WebPrefsStore.h"

#include <charconv>

#include "platform/web/WebStorage.h"

WebPrefsStore::WebPrefsStore(std::string prefix) : _prefix(std::move(prefix)) {}

const std::string& WebPrefsStore::Marked(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end())
        it =
            _values.emplace(std::string(key), WebStorage::Get(_prefix + std::string(key)).value_or("")).first;
    return it->second;
}

void WebPrefsStore::Store(std::string_view key, std::string marked) {
    bool kept = WebStorage::Set(_prefix + std::string(key), marked);
    _values[std::string(key)] = std::move(marked);
    if (!kept && !_refused) {
        _refused = true;
        if (onRefused)
            onRefused();
    }
}

int WebPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const std::string& marked = Marked(key);
    if (marked.rfind("i:", 0) != 0)
        return defaultValue;
    int value = 0;
    const char* end = marked.data() + marked.size();
    auto [stop, error] = std::from_chars(marked.data() + 2, end, value);
    return error == std::errc() && stop == end ? value : defaultValue;
}

void WebPrefsStore::SetInt(std::string_view key, int value) {
    Store(key, "i:" + std::to_string(value));
}

std::string WebPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string& marked = Marked(key);
    return marked.rfind("s:", 0) == 0 ? marked.substr(2) : std::string(defaultValue);
}

void WebPrefsStore::SetString(std::string_view key, std::string_view value) {
    Store(key, "s:" + std::string(value));
}

bool WebPrefsStore::HasKey(std::string_view key) const {
    return !Marked(key).empty();
}
