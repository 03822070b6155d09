#include "platform/web/WebPrefsStore.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/prefs/StagedPrefs.h"
#include "platform/web/WebStorage.h"

namespace {
using MarkedValues = std::map<std::string, std::string, std::less<>>;

std::string MarkedText(const StagedPrefs::Value& value) {
    if (const int* number = std::get_if<int>(&value))
        return "i:" + std::to_string(*number);
    return "s:" + std::get<std::string>(value);
}

// A transaction's writes as one text: each key and each marked value as its length in bytes, a colon and
// the bytes, so no key or value can be taken for another.
std::string Encode(const MarkedValues& values) {
    std::string out;
    for (const auto& [key, marked] : values)
        out += std::to_string(key.size()) + ":" + key + std::to_string(marked.size()) + ":" + marked;
    return out;
}

// The writes that Encode wrote, or false for a text it did not write.
bool Decode(std::string_view text, MarkedValues& values) {
    auto field = [&](std::string& out) {
        std::size_t length = 0;
        auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), length);
        if (error != std::errc() || stop == text.data() + text.size() || *stop != ':')
            return false;
        std::size_t start = static_cast<std::size_t>(stop - text.data()) + 1;
        if (length > text.size() - start)
            return false;
        out = std::string(text.substr(start, length));
        text.remove_prefix(start + length);
        return true;
    };
    while (!text.empty()) {
        std::string key, marked;
        if (!field(key) || !field(marked) || key.empty() ||
            (marked.rfind("i:", 0) != 0 && marked.rfind("s:", 0) != 0))
            return false;
        values[key] = std::move(marked);
    }
    return true;
}
}  // namespace

WebPrefsStore::WebPrefsStore(std::string prefix) : _prefix(std::move(prefix)) {}

void WebPrefsStore::FinishTransaction() const {
    if (_finished)
        return;
    _finished = true;
    std::string key = _prefix + "transaction";
    std::optional<std::string> left = WebStorage::Get(key);
    if (!left)
        return;
    MarkedValues values;
    if (Decode(*left, values)) {
        Apply(values);
        return;
    }
    // Not one the game wrote: kept beside the others the game cannot use, and never made.
    std::string aside = _prefix + "damaged.transaction";
    bool kept = WebStorage::Get(aside) == left || WebStorage::Set(aside, *left);
    if (kept)
        WebStorage::Remove(key);
    if (onDamaged)
        onDamaged("The unfinished change under \"" + key + "\" in this browser's storage cannot be read; " +
                  (kept ? "it is kept under " + aside + " and was not made" : "it was not made"));
}

void WebPrefsStore::Apply(const MarkedValues& marked) const {
    bool all = true;
    for (const auto& [key, value] : marked) {
        all = WebStorage::Set(_prefix + key, value) && all;
        _values[key] = value;
    }
    // A write refused on the way leaves the transaction in place for the next visit to finish.
    if (all)
        WebStorage::Remove(_prefix + "transaction");
}

bool WebPrefsStore::Transact(const std::function<bool(PrefsStore&)>& change) {
    FinishTransaction();
    // Another tab may have written since this one read: the change starts from what is stored, unless the
    // storage refused this visit's writes, whose values then live here only.
    if (!_refused)
        _values.clear();
    StagedPrefs staged(*this);
    if (!change(staged))
        return false;
    MarkedValues marked;
    for (const auto& [key, value] : staged.writes())
        marked[key] = MarkedText(value);
    std::string key = _prefix + "transaction";
    std::string whole = Encode(marked);
    bool kept = WebStorage::Set(key, whole);
    if (!kept && makeRoom) {
        makeRoom();
        kept = WebStorage::Set(key, whole);
    }
    if (kept) {
        Apply(marked);
        return true;
    }
    // As with a single refused write: the change holds for this visit, and the player hears once that
    // progress is not kept.
    for (auto& [k, value] : marked)
        _values[k] = std::move(value);
    if (!_refused) {
        _refused = true;
        if (onRefused)
            onRefused();
    }
    return true;
}

void WebPrefsStore::SetAside(std::string_view key) {
    KeepAside(key);
}

const std::string& WebPrefsStore::Marked(std::string_view key) const {
    FinishTransaction();
    auto it = _values.find(key);
    if (it == _values.end())
        it =
            _values.emplace(std::string(key), WebStorage::Get(_prefix + std::string(key)).value_or("")).first;
    return it->second;
}

void WebPrefsStore::Store(std::string_view key, std::string marked) {
    FinishTransaction();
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
