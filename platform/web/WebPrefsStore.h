#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/prefs/PrefsStore.h"

// Preferences in the browser page's local storage, so progress survives a reload and closing the tab.
// Each key is kept under a prefix, its value marked with its kind ("i:12", "s:Anna"). Values are also
// held in memory: when the storage refuses a write (full, or blocked by the browser) the game goes on
// with them for this visit, and `onRefused` hears of it once so the player can be told that progress
// will not be kept.
class WebPrefsStore final : public PrefsStore {
public:
    explicit WebPrefsStore(std::string prefix = "bombtag.prefs.");

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;

    // Called once, at the first write the storage refuses; empty for none.
    std::function<void()> onRefused;

private:
    // The marked value under `key`, empty when there is none.
    const std::string& Marked(std::string_view key) const;
    void Store(std::string_view key, std::string marked);

    std::string _prefix;
    mutable std::map<std::string, std::string, std::less<>> _values;  // read through, written through
    bool _refused = false;
};
