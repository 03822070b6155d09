#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/prefs/PrefsStore.h"

// Preferences in the browser page's local storage, so progress survives a reload and closing the tab.
// Each key is kept under a prefix, its value marked with its kind ("i:12", "s:Anna"). Values are also
// held in memory: when the storage refuses a write (full, or blocked by the browser) the game goes on
// with them for this visit, and `onRefused` hears of it once so the player can be told that progress
// will not be kept. A value of the wrong kind reads as the default, and is kept aside and told of.
//
// The storage takes one key at a time, so a transaction's writes go first into one value of their own,
// `<prefix>transaction`, in a single write; then each is made and that value removed. A visit that finds it
// still there (the page was closed in between) makes its writes before reading anything: all of them land,
// or none.
class WebPrefsStore final : public PrefsStore {
public:
    explicit WebPrefsStore(std::string prefix = "bombtag.prefs.");

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    bool Transact(const std::function<bool(PrefsStore&)>& change) override;
    void SetAside(std::string_view key) override;

    // Called once, at the first write the storage refuses even after `makeRoom`; empty for none.
    std::function<void()> onRefused;
    // Called when the storage refuses a write, to free what matters less than progress; the write is
    // then tried once more.
    std::function<void()> makeRoom;
    // Called once per key whose stored value is of the wrong kind, with the sentence that says so; the
    // value is copied under `<prefix>damaged.<key>` first, so nothing the player had is lost.
    std::function<void(const std::string&)> onDamaged;

private:
    // The marked value under `key`, empty when there is none.
    const std::string& Marked(std::string_view key) const;
    void Store(std::string_view key, std::string marked);
    // Keeps the unusable value under `key` aside and says so, once per key.
    void KeepAside(std::string_view key) const;
    // Makes the writes of a transaction an earlier visit left unfinished, once per visit.
    void FinishTransaction() const;
    // Stores each marked value under its key, then forgets the transaction's own value.
    void Apply(const std::map<std::string, std::string, std::less<>>& marked) const;

    std::string _prefix;
    mutable std::map<std::string, std::string, std::less<>> _values;  // read through, written through
    mutable std::set<std::string, std::less<>> _keptAside;
    bool _refused = false;
    mutable bool _finished = false;  // the transaction left by an earlier visit has been looked for
};
