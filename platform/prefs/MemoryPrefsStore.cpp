/*
 * Keeps preferences in one map whose entries hold either an int or a string, so setting a key to
 * one kind replaces a value of the other.
 */
#include "platform/prefs/MemoryPrefsStore.h"

int MemoryPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    // get_if gives null when the entry holds a string, so a read of the wrong kind falls back to
    // the default instead of throwing.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPrefsStore::SetInt(std::string_view key, int value) {
    _values.insert_or_assign(std::string(key), value);
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}
