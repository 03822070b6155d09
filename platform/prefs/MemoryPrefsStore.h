#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/prefs/PrefsStore.h"

// Preferences that live only as long as the object: for tests and for runs that must leave no trace.
class MemoryPrefsStore final : public PrefsStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;

private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> _values;
};
