#include "platform/desktop/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <iostream>
#include <limits>
#include <thread>
#include <vector>

#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderError.h"
#include "platform/prefs/StagedPrefs.h"

namespace {
// Long enough for another program's write of one row to finish; short enough that a store held locked for
// good does not freeze the game for long on each write.
constexpr int busyTimeoutMilliseconds = 250;
// At the end of a run there is no frame to keep: the last retry of refused writes may wait longer for
// another program sharing the file.
constexpr int closingBusyTimeoutMilliseconds = 3000;
// A transaction is the player's deliberate act (a purchase), which may wait as long for its turn.
constexpr int transactionBusyTimeoutMilliseconds = 3000;

// The journal files SQLite may keep beside a database; they belong to it and move with it.
constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

// How long a start waits for another program that holds the file locked (several launches at once on a
// new data folder all set its journal up) before it gives up.
constexpr auto openWait = std::chrono::seconds(5);

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

bool Exists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found;
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Runs one statement to its end; `firstText` receives the first column of the first row, if any.
int RunStatement(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && firstText) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstText = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool IsUnreadable(int rc) {
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

constexpr const char* selectSql = "SELECT value FROM prefs WHERE key = ?1";
// An upsert names its conflict target, so a prefs table whose key is not unique refuses it.
constexpr const char* upsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Whether the prefs table is the one this store writes. A key of another type (an INTEGER PRIMARY KEY
// refuses every text key) or a value column with a type (which would convert what is stored) is not.
bool HasOurShape(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, upper(type), pk FROM pragma_table_info('prefs')", -1, &statement,
                           nullptr) != SQLITE_OK)
        return false;
    std::vector<std::string> columns;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(statement, 0);
        const unsigned char* type = sqlite3_column_text(statement, 1);
        columns.push_back(std::string(name ? reinterpret_cast<const char*>(name) : "") + " " +
                          (type ? reinterpret_cast<const char*>(type) : "") + " " +
                          std::to_string(sqlite3_column_int(statement, 2)));
    }
    sqlite3_finalize(statement);
    return columns == std::vector<std::string>{"key TEXT 1", "value  0"};
}

constexpr const char* shapeProblem = "its prefs table is not prefs(key TEXT PRIMARY KEY, value)";
constexpr const char* createPrefsSql = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)";
constexpr const char* createDamagedSql =
    "CREATE TABLE IF NOT EXISTS prefs_damaged(key TEXT, value, found TEXT)";

// A table's SQL without case, spaces, quotes or "IF NOT EXISTS", for comparing with the one we write.
std::string Plain(std::string sql) {
    std::string out;
    for (char c : sql) {
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '"' && c != '`' && c != '[' && c != ']')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (auto at = out.find("ifnotexists"); at != std::string::npos)
        out.erase(at, 11);
    return out;
}

// What in the schema the game did not make, or "" when it holds only the game's tables. A trigger, a view,
// a constraint or another table would act on every write behind the game's back (a trigger that deletes
// rows loses the player's progress), so such a file is not a store the game can use.
std::string ForeignSchema(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid", -1, &statement,
                           nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::string problem;
    while (problem.empty() && sqlite3_step(statement) == SQLITE_ROW) {
        auto column = [&](int i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            return std::string(text ? reinterpret_cast<const char*>(text) : "");
        };
        std::string type = column(0), name = column(1), sql = column(2);
        if (type == "table" && name == "prefs") {
            if (Plain(sql) != Plain(createPrefsSql))
                problem = shapeProblem;
        } else if (type == "table" && name == "prefs_damaged") {
            if (Plain(sql) != Plain(createDamagedSql))
                problem = "its prefs_damaged table is not prefs_damaged(key TEXT, value, found TEXT)";
        } else if (!(type == "index" && name.rfind("sqlite_autoindex_prefs", 0) == 0) &&
                   !(type == "table" && name.rfind("sqlite_", 0) == 0)) {
            problem = "it holds the " + type + " \"" + name + "\", which the game does not make";
        }
    }
    sqlite3_finalize(statement);
    return problem;
}

bool HasPrefsTable(sqlite3* db) {
    std::string count;
    RunStatement(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &count);
    return count != "0";
}

// The file as an SQLite URI, every byte that could be read as URI syntax escaped.
std::string FileUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    const char* hex = "0123456789ABCDEF";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}
}  // namespace

SqlitePrefsStore::SqlitePrefsStore(DataFolder& folder) : _file(folder.File("prefs.sqlite")) {
    std::string problem;
    bool damaged = false;
    // A FIFO or a device would hang the open or take writes nowhere, and a folder in a journal's place
    // only shows as "unable to open": each is named as the thing in the way. A link could point anywhere
    // outside the data folder; it is moved aside like a damaged file, and what it points to is left alone.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path file = WithSuffix(_file, suffix);
        std::string kind = DataFolder::OddKind(file);
        if (kind == "a symbolic link") {
            damaged = true;
            problem =
                file.filename().string() + " is a symbolic link, and the store keeps to the data folder";
        } else if (!kind.empty()) {
            throw DataFolderError("cannot open the preference file " + _file.string() + ": " + file.string() +
                                  " is " + kind + ", not a file");
        }
    }
    // Judge an existing file before the real open: SQLite deletes journal files it cannot use when a
    // connection closes, and those belong with the damaged file. A second look after a pause keeps a
    // healthy file that another program was just rewriting from being taken for a damaged one.
    if (!damaged && Exists(_file) && Unreadable(problem)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        damaged = Unreadable(problem);
    }
    if (!damaged && OpenWaiting(problem, damaged))
        return;
    if (!damaged)
        throw DataFolderError("cannot open the preference file " + _file.string() + ": " + problem);
    // Damage the first look missed (it only shows once the journal is replayed) is handled the same way.
    MoveAside();
    std::cerr << "bombtag: the preference file " << _file.string() << " is not a readable store (" << problem
              << "); it was moved to " << _setAside.string()
              << " and the game starts from the default settings" << std::endl;
    if (!OpenWaiting(problem, damaged))
        throw DataFolderError("cannot open the preference file " + _file.string() + ": " + problem);
}

bool SqlitePrefsStore::OpenWaiting(std::string& problem, bool& damaged) {
    // Setting the journal up takes the file's lock for a moment; launches started together on a new data
    // folder wait their turn as a write does, rather than fail.
    auto deadline = std::chrono::steady_clock::now() + openWait;
    bool busy = false;
    while (!Open(problem, damaged, busy)) {
        if (!busy || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (!_endTried)
        SaveBeforeExit();
    Close();
}

bool SqlitePrefsStore::SaveBeforeExit() {
    _endTried = true;
    if (_unsaved.empty() && _unsavedAdds.empty())
        return true;
    // A last chance for writes the file refused earlier.
    sqlite3_busy_timeout(_db, closingBusyTimeoutMilliseconds);
    for (auto it = _unsaved.begin(); it != _unsaved.end();)
        it = TryWrite(it->first, it->second) ? _unsaved.erase(it) : std::next(it);
    for (auto it = _unsavedAdds.begin(); it != _unsavedAdds.end();) {
        int sum = 0;
        it = TryAdd(it->first, it->second.delta, it->second.defaultValue, sum) ? _unsavedAdds.erase(it)
                                                                               : std::next(it);
    }
    sqlite3_busy_timeout(_db, busyTimeoutMilliseconds);
    if (_unsaved.empty() && _unsavedAdds.empty())
        return true;
    std::set<std::string> keys;
    for (const auto& [key, value] : _unsaved)
        keys.insert(key);
    for (const auto& [key, add] : _unsavedAdds)
        keys.insert(key);
    std::string listed;
    for (const std::string& key : keys)
        listed += (listed.empty() ? "" : ", ") + key;
    std::cerr << "bombtag: this run's progress was NOT saved: the preference file " << _file.string()
              << " refused writes to the end of the run (" << _lastError << "): the changes to " << listed
              << " are lost" << std::endl;
    return false;
}

bool SqlitePrefsStore::Open(std::string& problem, bool& damaged, bool& busy) {
    damaged = false;
    busy = false;
    int rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, bool schemaStep) {
        problem = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        damaged = IsUnreadable(code) || (schemaStep && code == SQLITE_ERROR);
        busy = IsBusy(code);
        Close();
        return false;
    };
    if (rc != SQLITE_OK)
        return fail(rc, false);
    sqlite3_busy_timeout(_db, busyTimeoutMilliseconds);

    // journal and durability: the first statements that read the file, so a file that is no database
    // shows here
    if ((rc = RunStatement(_db, "PRAGMA journal_mode=WAL")) != SQLITE_OK)
        return fail(rc, false);
    if ((rc = RunStatement(_db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return fail(rc, false);

    // a database with damaged pages opens fine and fails only where they are read
    std::string verdict;
    if ((rc = RunStatement(_db, "PRAGMA quick_check", &verdict)) != SQLITE_OK)
        return fail(rc, false);
    if (verdict != "ok") {
        problem = "damaged database: " + verdict;
        damaged = true;
        Close();
        return false;
    }

    // table and statements: a prefs table of another shape refuses them
    if ((rc = RunStatement(_db, createPrefsSql)) != SQLITE_OK)
        return fail(rc, true);
    rc = sqlite3_prepare_v2(_db, selectSql, -1, &_select, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, true);
    rc = sqlite3_prepare_v2(_db, upsertSql, -1, &_upsert, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, true);
    if (!HasOurShape(_db)) {
        problem = shapeProblem;
        damaged = true;
        Close();
        return false;
    }
    if (std::string foreign = ForeignSchema(_db); !foreign.empty()) {
        problem = foreign;
        damaged = true;
        Close();
        return false;
    }
    return true;
}

bool SqlitePrefsStore::Unreadable(std::string& problem) const {
    // Immutable and read-only: no locks, no journal files opened, nothing written.
    sqlite3* probe = nullptr;
    int rc = sqlite3_open_v2(FileUri(_file).c_str(), &probe, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    bool unreadable = false;
    auto check = [&](int code, bool schemaStep) {
        if (code == SQLITE_OK)
            return true;
        problem = sqlite3_errmsg(probe);
        unreadable = IsUnreadable(code) || (schemaStep && code == SQLITE_ERROR);
        return false;
    };
    std::string verdict;
    if (check(rc, false) && check(RunStatement(probe, "PRAGMA quick_check", &verdict), false)) {
        if (verdict != "ok") {
            problem = "damaged database: " + verdict;
            unreadable = true;
        } else if (HasPrefsTable(probe)) {
            for (const char* sql : {selectSql, upsertSql}) {
                sqlite3_stmt* statement = nullptr;
                bool prepared = check(sqlite3_prepare_v2(probe, sql, -1, &statement, nullptr), true);
                sqlite3_finalize(statement);
                if (!prepared)
                    break;
            }
            if (!unreadable && !HasOurShape(probe)) {
                problem = shapeProblem;
                unreadable = true;
            }
        }
        if (!unreadable) {
            if (std::string foreign = ForeignSchema(probe); !foreign.empty()) {
                problem = foreign;
                unreadable = true;
            }
        }
    }
    sqlite3_close(probe);
    return unreadable;
}

void SqlitePrefsStore::Close() {
    sqlite3_finalize(_select);
    sqlite3_finalize(_upsert);
    sqlite3_close(_db);
    _select = nullptr;
    _upsert = nullptr;
    _db = nullptr;
}

void SqlitePrefsStore::MoveAside() {
    std::filesystem::path target = DataFolder::AsideName(_file, {"-wal", "-shm", "-journal"});

    // The journals go first: a journal left behind without its database could be replayed into the fresh
    // one.
    auto move = [&](const std::string& suffix) {
        std::filesystem::path from = WithSuffix(_file, suffix);
        if (!Exists(from))
            return;
        std::filesystem::path to = WithSuffix(target, suffix);
        std::error_code error;
        std::filesystem::rename(from, to, error);
        if (error)
            throw DataFolderError("cannot move the damaged preference file " + from.string() + " aside to " +
                                  to.string() + ": " + error.message());
    };
    for (const char* suffix : companionSuffixes)
        move(suffix);
    move("");
    _setAside = target;
}

SqlitePrefsStore::Found SqlitePrefsStore::Read(std::string_view key, Value& value) const {
    if (auto it = _unsaved.find(key); it != _unsaved.end()) {
        value = it->second;
        return std::holds_alternative<int>(value) ? Found::Integer : Found::Text;
    }
    Found found = Found::Nothing;
    sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(_select, 0)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 stored = sqlite3_column_int64(_select, 0);
                // A number too large for the game's counters is as unusable as one of the wrong kind.
                if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) {
                    value = static_cast<int>(stored);
                    found = Found::Integer;
                } else {
                    found = Found::OtherKind;
                }
                break;
            }
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 0));
                value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_select, 0)));
                found = Found::Text;
                break;
            }
            default:
                found = Found::OtherKind;
        }
    } else if (rc != SQLITE_DONE) {
        Tell("cannot read the preference file " + _file.string() + " (" + sqlite3_errmsg(_db) +
             "); using default settings where it fails");
    }
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return found;
}

bool SqlitePrefsStore::TryWrite(std::string_view key, const Value& value) {
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int64(_upsert, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(_upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    // Outside a transaction the statement is one transaction, committed when the step returns.
    int rc = sqlite3_step(_upsert);
    if (rc != SQLITE_DONE)
        _lastError = sqlite3_errmsg(_db);
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    return rc == SQLITE_DONE;
}

void SqlitePrefsStore::Write(std::string_view key, const Value& value) {
    if (!TryWrite(key, value)) {
        _unsaved.insert_or_assign(std::string(key), value);
        _endTried = false;
        Tell("cannot save to the preference file " + _file.string() + " (" + _lastError +
             "); changes hold for this run and are saved when the file takes writes again");
        return;
    }
    if (auto it = _unsaved.find(key); it != _unsaved.end())
        _unsaved.erase(it);
    if (auto it = _unsavedAdds.find(key); it != _unsavedAdds.end())
        _unsavedAdds.erase(it);
    RetryUnsaved();
}

void SqlitePrefsStore::RetryUnsaved() {
    for (auto it = _unsaved.begin(); it != _unsaved.end() && TryWrite(it->first, it->second);)
        it = _unsaved.erase(it);
    for (auto it = _unsavedAdds.begin(); it != _unsavedAdds.end();) {
        int sum = 0;
        if (!TryAdd(it->first, it->second.delta, it->second.defaultValue, sum))
            break;
        it = _unsavedAdds.erase(it);
    }
}

bool SqlitePrefsStore::Finish(bool written) {
    if (written && RunStatement(_db, "COMMIT") != SQLITE_OK) {
        _lastError = sqlite3_errmsg(_db);
        written = false;
    }
    // A full disk has rolled the transaction back already; the reason kept is the write's own.
    if (!written && !sqlite3_get_autocommit(_db))
        RunStatement(_db, "ROLLBACK");
    return written;
}

bool SqlitePrefsStore::TryAdd(std::string_view key, long long delta, int defaultValue, int& sum) {
    // An immediate transaction takes the write lock before reading, so no other program can add in
    // between the read and the write.
    if (RunStatement(_db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        _lastError = sqlite3_errmsg(_db);
        return false;
    }
    Value value;
    Found found = Read(key, value);
    if (found != Found::Integer && found != Found::Nothing)
        KeepAside(key);
    long long current = found == Found::Integer ? std::get<int>(value) : defaultValue;
    sum = static_cast<int>(std::clamp<long long>(current + delta, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
    if (!Finish(TryWrite(key, Value(sum))))
        return false;
    _unsaved.erase(std::string(key));
    return true;
}

int SqlitePrefsStore::AddInt(std::string_view key, int delta, int defaultValue) {
    long long pending = delta;
    if (auto it = _unsavedAdds.find(key); it != _unsavedAdds.end())
        pending += it->second.delta;
    int sum = 0;
    if (TryAdd(key, pending, defaultValue, sum)) {
        if (auto it = _unsavedAdds.find(key); it != _unsavedAdds.end())
            _unsavedAdds.erase(it);
        RetryUnsaved();
        return sum;
    }
    _unsavedAdds.insert_or_assign(std::string(key), PendingAdd{pending, defaultValue});
    _endTried = false;
    Tell("cannot save to the preference file " + _file.string() + " (" + _lastError +
         "); changes hold for this run and are saved when the file takes writes again");
    return GetInt(key, defaultValue);
}

bool SqlitePrefsStore::Transact(const std::function<bool(PrefsStore&)>& change) {
    // An immediate transaction takes the write lock before the first read, so what `change` reads is
    // still what is stored when its writes land.
    sqlite3_busy_timeout(_db, transactionBusyTimeoutMilliseconds);
    int began = RunStatement(_db, "BEGIN IMMEDIATE");
    sqlite3_busy_timeout(_db, busyTimeoutMilliseconds);
    if (began != SQLITE_OK) {
        _lastError = sqlite3_errmsg(_db);
        Tell("cannot save to the preference file " + _file.string() + " (" + _lastError +
             "); nothing of that change was made");
        return false;
    }
    StagedPrefs staged(*this);
    bool keep = change(staged);
    bool written = true;
    for (auto it = staged.writes().begin(); keep && written && it != staged.writes().end(); ++it)
        written = TryWrite(it->first, it->second);
    // A declined change still commits: a damaged value it found has been copied aside meanwhile.
    if (!Finish(written)) {
        Tell("cannot save to the preference file " + _file.string() + " (" + _lastError +
             "); nothing of that change was made");
        return false;
    }
    if (!keep)
        return false;
    // What was written holds whatever this run still had to save under those keys.
    for (const auto& [key, value] : staged.writes()) {
        if (auto it = _unsaved.find(key); it != _unsaved.end())
            _unsaved.erase(it);
        if (auto it = _unsavedAdds.find(key); it != _unsavedAdds.end())
            _unsavedAdds.erase(it);
    }
    return true;
}

void SqlitePrefsStore::SetAside(std::string_view key) {
    KeepAside(key);
}

void SqlitePrefsStore::KeepAside(std::string_view key) const {
    if (_keptAside.count(key))
        return;
    _keptAside.emplace(key);
    std::string quoted;
    sqlite3_stmt* statement = nullptr;
    // The same value kept at every launch would only fill the table: a copy is made once.
    const char* sql[] = {
        createDamagedSql,
        "INSERT INTO prefs_damaged(key, value, found) SELECT key, value, strftime('%Y-%m-%dT%H:%M:%SZ', "
        "'now') FROM prefs p WHERE key = ?1 AND NOT EXISTS (SELECT 1 FROM prefs_damaged d WHERE d.key = "
        "p.key AND d.value IS p.value)",
        "SELECT quote(value) FROM prefs WHERE key = ?1",
    };
    bool kept = true;
    for (const char* step : sql) {
        if (sqlite3_prepare_v2(_db, step, -1, &statement, nullptr) != SQLITE_OK) {
            kept = false;
            break;
        }
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && sqlite3_column_text(statement, 0))
            quoted = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        else if (rc != SQLITE_DONE)
            kept = false;
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    if (quoted.size() > 40)
        quoted = quoted.substr(0, 40) + "...";
    std::cerr << "bombtag: the preference \"" << std::string(key) << "\" in " << _file.string() << " holds "
              << quoted << ", which the game cannot use; it reads as its default"
              << (kept ? ", and the stored value is kept in the table prefs_damaged"
                       : " (the value could not be copied aside)")
              << std::endl;
}

void SqlitePrefsStore::Tell(const std::string& problem) const {
    if (_told)
        return;
    _told = true;
    std::cerr << "bombtag: " << problem << std::endl;
}

int SqlitePrefsStore::GetInt(std::string_view key, int defaultValue) const {
    Value value;
    Found found = Read(key, value);
    if (found != Found::Integer && found != Found::Nothing)
        KeepAside(key);
    int stored = found == Found::Integer ? std::get<int>(value) : defaultValue;
    // an addition the file refused still counts
    if (auto it = _unsavedAdds.find(key); it != _unsavedAdds.end())
        return static_cast<int>(std::clamp<long long>(
            stored + it->second.delta, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return stored;
}

void SqlitePrefsStore::SetInt(std::string_view key, int value) {
    Write(key, Value(value));
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Value value;
    Found found = Read(key, value);
    if (found != Found::Text && found != Found::Nothing)
        KeepAside(key);
    return found == Found::Text ? std::get<std::string>(value) : std::string(defaultValue);
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Value(std::string(value)));
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
    Value value;
    return Read(key, value) != Found::Nothing;
}
