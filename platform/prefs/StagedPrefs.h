#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/prefs/PrefsStore.h"

// A store's view for one transaction: reads see the store under it and the writes made so far, and the
// writes are only held, for the store to keep all at once or drop.
class StagedPrefs final : public PrefsStore {
public:
    using Value = std::variant<int, std::string>;

    explicit StagedPrefs(PrefsStore& under) : _under(under) {}

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void SetAside(std::string_view key) override;

    // The writes held, by key: the last value written to each.
    const std::map<std::string, Value, std::less<>>& writes() const { return _writes; }

private:
    PrefsStore& _under;
    std::map<std::string, Value, std::less<>> _writes;
};
