#include "platform/web/WebPrefsStore.h"

#include <algorithm>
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
    if (!kept && makeRoom) {
        makeRoom();
        kept = WebStorage::Set(_prefix + std::string(key), marked);
    }
    _values[std::string(key)] = std::move(marked);
    if (!kept && !_refused) {
        _refused = true;
        if (onRefused)
            onRefused();
    }
}

void WebPrefsStore::KeepAside(std::string_view key) const {
    if (!_keptAside.emplace(key).second)
        return;
    const std::string& marked = Marked(key);
    std::string aside = _prefix + "damaged." + std::string(key);
    bool kept = WebStorage::Get(aside) == marked || WebStorage::Set(aside, marked);
    std::string shown = marked.size() > 40 ? marked.substr(0, 40) + "..." : marked;
    if (onDamaged)
        onDamaged("The preference \"" + std::string(key) + "\" in this browser's storage holds \"" + shown +
                  "\", which the game cannot use; it reads as its default" +
                  (kept ? ", and the stored value is kept under " + aside
                        : " (the value could not be copied aside)"));
}

int WebPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const std::string& marked = Marked(key);
    if (marked.empty())
        return defaultValue;
    int value = 0;
    const char* end = marked.data() + marked.size();
    auto [stop, error] = std::from_chars(marked.data() + std::min<std::size_t>(2, marked.size()), end, value);
    if (marked.rfind("i:", 0) == 0 && error == std::errc() && stop == end)
        return value;
    KeepAside(key);
    return defaultValue;
}

void WebPrefsStore::SetInt(std::string_view key, int value) {
    Store(key, "i:" + std::to_string(value));
}

std::string WebPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string& marked = Marked(key);
    if (marked.rfind("s:", 0) == 0)
        return marked.substr(2);
    if (!marked.empty())
        KeepAside(key);
    return std::string(defaultValue);
}

void WebPrefsStore::SetString(std::string_view key, std::string_view value) {
    Store(key, "s:" + std::string(value));
}

bool WebPrefsStore::HasKey(std::string_view key) const {
    return !Marked(key).empty();
}
