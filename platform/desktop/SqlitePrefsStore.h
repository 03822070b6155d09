#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "platform/prefs/PrefsStore.h"

class DataFolder;
struct sqlite3;
struct sqlite3_stmt;

// Preferences in one SQLite file, prefs.sqlite in the data folder, as the table
// prefs(key TEXT PRIMARY KEY, value): integers as SQLite integers, strings as text. Every write is its own
// committed transaction in a write-ahead journal, so a crash never loses a write that has returned.
//
// A file that is not a readable store (not a database, corrupt, with another shape of table, or a schema
// holding anything the game did not make, such as a trigger), or a symbolic link in its place, is moved
// aside to prefs.sqlite.damaged-<UTC time> together with its journal files, never deleted; the store then
// starts empty and says so once on standard error. A single value of the wrong kind (text or a fraction
// where a whole number belongs, or a number beyond the integer range) reads as the default, is said once
// on standard error, and is first copied to the table prefs_damaged(key, value, found), so the write that
// later replaces it loses nothing.
//
// Several programs may use one file at once: additions (coins, counters) are made inside one write
// transaction of the file, so none made by another program in between is lost. A store that cannot be opened
// for any other reason (no permission, locked by another program past a few seconds, a FIFO, device or
// folder in the place of the file or of a journal) throws DataFolderError naming the file, since moving a
// healthy file aside would hide the player's progress. A transaction (a purchase) holds the file's write
// lock from its first read to its commit, so two programs can never both spend the same stored coins.
class SqlitePrefsStore final : public PrefsStore {
public:
    // Opens or creates the store in the folder; throws DataFolderError when it cannot.
    explicit SqlitePrefsStore(DataFolder& folder);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    int AddInt(std::string_view key, int delta, int defaultValue = 0) override;
    bool Transact(const std::function<bool(PrefsStore&)>& change) override;
    void SetAside(std::string_view key) override;
    bool SaveBeforeExit() override;

    // Where a damaged file was moved when the store opened, or empty when it opened cleanly.
    const std::filesystem::path& setAside() const { return _setAside; }

private:
    using Value = std::variant<int, std::string>;
    enum class Found { Nothing, Integer, Text, OtherKind };

    bool Unreadable(std::string& problem) const;
    bool Open(std::string& problem, bool& damaged, bool& busy);
    bool OpenWaiting(std::string& problem, bool& damaged);
    void Close();
    void MoveAside();
    Found Read(std::string_view key, Value& value) const;
    void Write(std::string_view key, const Value& value);
    bool TryWrite(std::string_view key, const Value& value);
    bool TryAdd(std::string_view key, long long delta, int defaultValue, int& sum);
    // Commits the open transaction when `written`, else rolls it back; whether it was kept.
    bool Finish(bool written);
    void RetryUnsaved();
    void KeepAside(std::string_view key) const;
    void Tell(const std::string& problem) const;

    std::filesystem::path _file;
    std::filesystem::path _setAside;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    // Writes the file refused (disk full, locked by another program): they hold for the rest of the run
    // and are tried again with the next write, so the game never sees a value go back.
    std::map<std::string, Value, std::less<>> _unsaved;
    struct PendingAdd {
        long long delta;
        int defaultValue;
    };
    // Additions the file refused, kept the same way.
    std::map<std::string, PendingAdd, std::less<>> _unsavedAdds;
    mutable std::set<std::string, std::less<>> _keptAside;  // keys whose damaged value has been reported
    std::string _lastError;                                 // why the file refused the last write it refused
    bool _endTried = false;      // the last try at refused writes was made after the latest refusal
    mutable bool _told = false;  // a failing file is reported once, not at every access
};
