/*
 * Reads look in the held writes first and go to the store under the view only for keys this
 * transaction has not written. Writes stop at the map, so dropping the view drops them;
 * PrefsStore::Transact replays the map once its change returns true.
 */
#include "platform/prefs/StagedPrefs.h"

int StagedPrefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = _writes.find(key);
    if (it == _writes.end())
        return _under.GetInt(key, defaultValue);
    const int* value = std::get_if<int>(&it->second);
    // A held value of the other kind hides the stored one: after SetString on a key, GetInt gives
    // the default even if the store below has an integer there.
    return value ? *value : defaultValue;
}

void StagedPrefs::SetInt(std::string_view key, int value) {
    _writes.insert_or_assign(std::string(key), value);
}

std::string StagedPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _writes.find(key);
    if (it == _writes.end())
        return _under.GetString(key, defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void StagedPrefs::SetString(std::string_view key, std::string_view value) {
    _writes.insert_or_assign(std::string(key), std::string(value));
}

bool StagedPrefs::HasKey(std::string_view key) const {
    return _writes.count(key) || _under.HasKey(key);
}

void StagedPrefs::SetAside(std::string_view key) {
    // Setting aside changes nothing the game reads: the store under the view does it at once.
    _under.SetAside(key);
}
