/*
 * Checks a key-value store of integers and strings in its two forms, in memory and in an SQLite
 * file, along with the folder object the SQLite one is opened through. One parameterised suite
 * puts the same expectations to both forms. The SQLite tests mostly work from two sides: the store
 * under test, and a raw connection to the same file that plants damage, holds locks or reads what
 * really arrived. What the store says on standard error is captured, and one capture must end
 * before the next begins. Each test has its own temporary folder, so files never carry over
 * between tests.
 */
#include "platform/desktop/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <thread>

#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderError.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "tests/platform/prefs/RawDatabase.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {

// The store's contract, the same for both backends.
struct Backend {
    // Ends up in the generated test name, so it must be unique and made of letters and digits.
    const char* name;
    // Opens a new store on the given folder, which must outlive it; the memory backend ignores the
    // folder.
    std::function<std::unique_ptr<PrefsStore>(DataFolder&)> open;
};

class PrefsStoreContract : public testing::TestWithParam<Backend> {
protected:
    // Must stay above `folder`, whose initialiser reads this path: members are built in the order
    // they are declared.
    TempFolder temp;
    DataFolder folder{temp.path()};
};

TEST_P(PrefsStoreContract, MissingKeysReadAsTheirDefaults) {
    auto store = GetParam().open(folder);
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_EQ(store->GetInt("level", 1), 1);
    // With no default given, a missing integer reads as 0 and a missing string as "".
    EXPECT_EQ(store->GetInt("coin"), 0);
    EXPECT_EQ(store->GetString("player_name", "Player"), "Player");
    EXPECT_EQ(store->GetString("player_name"), "");
}

TEST_P(PrefsStoreContract, WritesReadBackAndReplaceEarlierOnes) {
    auto store = GetParam().open(folder);
    struct Case {
        std::string key;
        int number;
    };
    // Zero must not be taken for a missing value, the two limits must survive unchanged, and the
    // quote in the last key would break any statement that had keys pasted into it.
    for (const Case& c : {Case{"coin", 0}, Case{"level", INT_MAX}, Case{"debt", INT_MIN},
                          Case{"x'); DROP TABLE prefs;--", -7}}) {
        // The 99 makes the next line replace an existing value. The default of 12345 below matches
        // no case, so a lost write cannot pass.
        store->SetInt(c.key, 99);
        store->SetInt(c.key, c.number);
        EXPECT_TRUE(store->HasKey(c.key)) << c.key;
        EXPECT_EQ(store->GetInt(c.key, 12345), c.number) << c.key;
    }
    // An empty string is a value, not an absence, so it must win over the default. The explicit
    // length of 3 keeps the zero byte inside the last text; without it the string would end after
    // "a".
    for (const std::string& text :
         {std::string(""), std::string("Zoë \"the\" 'bold'"), std::string("a\0b", 3)}) {
        store->SetString("player_name", text);
        EXPECT_EQ(store->GetString("player_name", "default"), text);
    }
    EXPECT_TRUE(store->HasKey("player_name"));
}

TEST_P(PrefsStoreContract, AValueOfTheOtherKindReadsAsTheDefault) {
    auto store = GetParam().open(folder);
    store->SetString("level", "12");
    store->SetInt("player_name", 5);
    EXPECT_EQ(store->GetInt("level", 1), 1);
    EXPECT_EQ(store->GetString("player_name", "Player"), "Player");
    // HasKey asks whether the key is there, not whether its value is of the kind wanted, so it can
    // be true while a getter gives its default.
    EXPECT_TRUE(store->HasKey("level"));
    store->SetInt("level", 3);  // a write of the other kind replaces the value outright
    EXPECT_EQ(store->GetInt("level", 1), 3);
}

TEST_P(PrefsStoreContract, AdditionsStartFromTheDefaultAndStopAtTheIntegerLimits) {
    auto store = GetParam().open(folder);
    // AddInt returns the new total. Its third argument is the start for a missing key: 1 + 1 gives
    // 2, and that total is stored, not just returned.
    EXPECT_EQ(store->AddInt("launch_count", 1), 1);
    EXPECT_EQ(store->AddInt("level", 1, 1), 2);
    EXPECT_EQ(store->GetInt("level", 1), 2);
    // INT_MAX - 1 plus 5 would pass the limit by 4; the total stops at INT_MAX and does not wrap
    // round to a negative number.
    store->SetInt("coin", INT_MAX - 1);
    EXPECT_EQ(store->AddInt("coin", 5), INT_MAX);
    store->SetInt("debt", INT_MIN + 1);
    EXPECT_EQ(store->AddInt("debt", -5), INT_MIN);
    // The capture just keeps the output quiet; what is said here is not part of the contract, so
    // it is not compared.
    testing::internal::CaptureStderr();
    store->SetString("win_count", "many");
    EXPECT_EQ(store->AddInt("win_count", 1), 1) << "a value of the other kind counts as absent";
    testing::internal::GetCapturedStderr();
}

TEST_P(PrefsStoreContract, ATransactionKeepsAllItsWritesOrNone) {
    auto store = GetParam().open(folder);
    store->SetInt("coin", 10);
    // The refused round must come first: it leaves 10 coins, which the second round expects to
    // find. After the kept round there are 6.
    for (bool keep : {false, true}) {
        // The callback's result decides: true keeps the writes made through the view, false drops
        // them, and Transact returns whether they were kept.
        bool kept = store->Transact([&](PrefsStore& view) {
            EXPECT_EQ(view.GetInt("coin"), 10);
            view.SetInt("coin", view.GetInt("coin") - 4);
            view.SetString("skin", "a,b");
            EXPECT_EQ(view.GetInt("coin"), 6) << "the view reads its own writes";
            EXPECT_EQ(store->GetInt("coin"), 10) << "the writes wait for the end";
            return keep;
        });
        EXPECT_EQ(kept, keep);
        EXPECT_EQ(store->GetInt("coin"), keep ? 6 : 10) << keep;
        EXPECT_EQ(store->GetString("skin"), keep ? "a,b" : "") << keep;
    }
}

// Each backend listed here gets the whole contract, so a new one needs one more entry and no new
// tests.
INSTANTIATE_TEST_SUITE_P(
    Backends, PrefsStoreContract,
    testing::Values(Backend{"Memory", [](DataFolder&) { return std::make_unique<MemoryPrefsStore>(); }},
                    Backend{"Sqlite", [](DataFolder& f) { return std::make_unique<SqlitePrefsStore>(f); }}),
    [](const testing::TestParamInfo<Backend>& info) { return info.param.name; });

class SqlitePrefsStoreTest : public testing::Test {
protected:
    TempFolder temp;
    DataFolder folder{temp.path()};
    // Tests put damaged files here before any store is opened, so the name must be the very one
    // the store uses.
    std::filesystem::path file = temp.path() / "prefs.sqlite";

    // Lists the databases that were moved aside, such as prefs.sqlite.damaged-20300102T030405Z, or
    // the same name ending in -2. The whole name has to match, so journals moved along with them,
    // ending in -wal or -shm, are not counted. The result is sorted because a directory is listed
    // in no fixed order.
    std::vector<std::filesystem::path> DamagedFiles() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            std::string name = entry.path().filename().string();
            if (std::regex_match(name, std::regex(R"(prefs\.sqlite\.damaged-\d{8}T\d{6}Z(-\d+)?)")))
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(SqlitePrefsStoreTest, ValuesSurviveReopeningInTheDocumentedTable) {
    {
        // The inner scope closes this store before the next one opens, so the values read later
        // can come from nowhere but the file.
        SqlitePrefsStore store(folder);
        store.SetInt("level", 4);
        store.SetInt("coin", 250);
        store.SetString("player_name", "Ann");
    }
    {
        SqlitePrefsStore store(folder);
        EXPECT_EQ(store.GetInt("level", 1), 4);
        EXPECT_EQ(store.GetInt("coin"), 250);
        EXPECT_EQ(store.GetString("player_name"), "Ann");
        EXPECT_TRUE(store.setAside().empty());
    }
    RawDatabase raw(file);
    // Write-ahead mode is recorded in the database file itself, so a plain connection that never
    // asked for it still reports it.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    // typeof shows how SQLite stored the value; reading it as text would look the same for 4 and
    // '4'.
    EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = 'level'"), "integer");
    EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = 'player_name'"), "text");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'coin'"), "250");
    // Three keys written, three rows: the store puts no entries of its own in the table.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "3");
}

TEST_F(SqlitePrefsStoreTest, WritesLeftInTheJournalOfACrashedRunAreKept) {
    // A copy of the files taken while the store is open is what a crash leaves: the last writes exist only
    // in the write-ahead journal.
    TempFolder crashed;
    {
        // The copy has to be made inside this scope. Closing the last connection moves the journal
        // into the main file and removes it, and there would be nothing left to recover.
        SqlitePrefsStore store(folder);
        store.SetInt("level", 6);
        for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"})
            std::filesystem::copy_file(temp.path() / name, crashed.path() / name);
    }
    // An empty journal would mean the value already sits in the main file, and the test would pass
    // without any recovery.
    ASSERT_GT(std::filesystem::file_size(crashed.path() / "prefs.sqlite-wal"), 0u);
    DataFolder again(crashed.path());
    testing::internal::CaptureStderr();
    SqlitePrefsStore store(again);
    // Recovery after a crash is routine, so the user is told nothing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store.GetInt("level", 1), 6);
}

TEST_F(SqlitePrefsStoreTest, EveryWriteIsVisibleToAnotherConnectionAtOnce) {
    SqlitePrefsStore store(folder);
    store.SetInt("win_count", 3);
    // This connection stays open over the second write, and the store is neither closed nor told
    // to save: each write has to be committed by the time the call returns.
    RawDatabase raw(file);
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'win_count'"), "3");
    store.SetInt("win_count", 4);
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'win_count'"), "4");
}

TEST_F(SqlitePrefsStoreTest, ValuesOtherProgramsWroteOutOfRangeOrOfOtherKindsReadAsDefaults) {
    { SqlitePrefsStore store(folder); }
    {
        // The store opened and closed above has created the table that these rows go into.
        RawDatabase raw(file);
        raw.Exec(
            "INSERT INTO prefs VALUES ('huge', 9000000000), ('real', 2.5), ('blob', x'00ff'), ('none', "
            "NULL)");
    }
    SqlitePrefsStore store(folder);
    // 9000000000 is an integer to SQLite but lies above INT_MAX, 2147483647, so it must read as
    // the default and not be cut down to some other number. A NULL value still counts as a key
    // that is there.
    for (const char* key : {"huge", "real", "blob", "none"}) {
        EXPECT_EQ(store.GetInt(key, 7), 7) << key;
        EXPECT_EQ(store.GetString(key, "d"), "d") << key;
        EXPECT_TRUE(store.HasKey(key)) << key;
    }
}

// Ways a file named prefs.sqlite can fail to be a readable store.
struct Damage {
    // Becomes the end of the test's name, so it must be unique among the kinds.
    const char* name;
    // Leaves the damaged thing at the path it is given, with its own connections closed, before
    // any store opens.
    std::function<void(const std::filesystem::path& file)> make;
};

// Takes its parameter through WithParamInterface because the fixture it builds on is already a
// test class.
class DamagedStore : public SqlitePrefsStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, IsMovedAsideWithItsJournalsAndTheStoreStartsFromDefaults) {
    GetParam().make(file);
    // Read before the store opens, as the original to compare with the file moved aside.
    std::string original = ReadFile(file);
    // Written once `make` has closed its connections, so SQLite has no chance to use or remove
    // them first. They are not real journals; their text just has to be recognised under the new
    // names.
    WriteFile(temp.path() / "prefs.sqlite-wal", "leftover journal");
    WriteFile(temp.path() / "prefs.sqlite-shm", "leftover index");

    testing::internal::CaptureStderr();
    std::filesystem::path aside;
    {
        SqlitePrefsStore store(folder);
        // Names the file the damaged one was moved to; it is empty when the store opened normally.
        aside = store.setAside();
        EXPECT_EQ(store.GetInt("level", 1), 1);
        EXPECT_FALSE(store.HasKey("coin"));
        store.SetInt("coin", 5);  // the fresh store works
    }
    std::string told = testing::internal::GetCapturedStderr();

    // moved aside, byte for byte, journals beside it; nothing deleted
    ASSERT_EQ(DamagedFiles(), std::vector<std::filesystem::path>{aside});
    EXPECT_EQ(ReadFile(aside), original);
    EXPECT_EQ(ReadFile(aside.string() + "-wal"), "leftover journal");
    EXPECT_EQ(ReadFile(aside.string() + "-shm"), "leftover index");

    // said once, on one line naming both files
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find(file.string()), std::string::npos) << told;
    EXPECT_NE(told.find(aside.string()), std::string::npos) << told;

    // the next run finds a healthy store and says nothing
    testing::internal::CaptureStderr();
    SqlitePrefsStore again(folder);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(again.GetInt("coin"), 5);
    EXPECT_TRUE(again.setAside().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStore,
    testing::Values(
        Damage{"NotADatabase",
               [](const auto& f) { WriteFile(f, "level=7\ncoin=12\n this is not a database at all"); }},
        Damage{"GarbageAfterAValidHeader",
               [](const auto& f) {
                   // The 15 letters and the zero byte make up the 16 bytes that open a real SQLite
                   // file. They replace as many filler bytes, so the size stays 8192 and a check
                   // of the signature alone would let this through.
                   std::string bytes(8192, '\x5a');
                   std::string header = std::string("SQLite format 3") + '\0';
                   bytes.replace(0, header.size(), header);
                   WriteFile(f, bytes);
               }},
        Damage{"TruncatedDatabase",
               [](const auto& f) {
                   {
                       // 2000 rows of 200 digits come to about 400,000 bytes, so cutting the file
                       // in half leaves the start readable but loses many pages. The connection
                       // must close first, so that all rows are in the file when it is cut.
                       RawDatabase raw(f);
                       raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
                       raw.Exec("CREATE TABLE filler(x)");
                       raw.Exec(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                           "INSERT INTO filler SELECT printf('%0200d', i) FROM n");
                   }
                   std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
               }},
        Damage{"TableOfAnotherShape",
               [](const auto& f) {
                   // A sound database, but its table has neither the expected column names nor a
                   // unique key.
                   RawDatabase raw(f);
                   raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB)");
                   raw.Exec("INSERT INTO prefs VALUES ('level', x'07')");
               }},
        Damage{"KeyWithoutUniqueness",
               [](const auto& f) {
                   // The column names are right, yet two rows could share a key, and an upsert on
                   // the key has no constraint to act on.
                   RawDatabase raw(f);
                   raw.Exec("CREATE TABLE prefs(key TEXT, value)");
               }},
        // Takes the upsert, then refuses every text key with a datatype mismatch.
        Damage{"IntegerKey",
               [](const auto& f) {
                   RawDatabase raw(f);
                   raw.Exec("CREATE TABLE prefs(key INTEGER PRIMARY KEY, value)");
                   raw.Exec("INSERT INTO prefs VALUES (1, 7)");
               }},
        Damage{"TypedValue",
               [](const auto& f) {
                   // A column declared TEXT turns a stored 4 into '4', so integers would come back
                   // as the other kind.
                   RawDatabase raw(f);
                   raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)");
               }},
        // Every write of the game would empty the table behind its back.
        Damage{"TriggerThatDeletesRows",
               [](const auto& f) {
                   RawDatabase raw(f);
                   raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
                   raw.Exec("INSERT INTO prefs VALUES ('coin', 40)");
                   raw.Exec("CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
               }},
        Damage{"CheckConstraint",
               [](const auto& f) {
                   // Takes 2 but refuses 3 and any text, so one small trial number going in does
                   // not show that the table is usable.
                   RawDatabase raw(f);
                   raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value CHECK (value < 3))");
               }},
        Damage{"ViewInPlaceOfTheDamagedTable",
               [](const auto& f) {
                   // Here the main table is fine. The trouble is the name prefs_damaged, which the
                   // store needs for values it keeps aside: a view holds it, and a view cannot
                   // take rows.
                   RawDatabase raw(f);
                   raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
                   raw.Exec("INSERT INTO prefs VALUES ('level', 'eight')");
                   raw.Exec("CREATE VIEW prefs_damaged AS SELECT key, value, 0 AS found FROM prefs");
               }},
        // The link is moved, not what it points to: the copy read through it aside must be unchanged.
        Damage{"SymbolicLink",
               [](const auto& f) {
                   // The target's name does not fit the pattern in DamagedFiles, so just the moved
                   // link is counted.
                   std::filesystem::path target = f.parent_path() / "elsewhere";
                   {
                       RawDatabase raw(target);
                       raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
                       raw.Exec("INSERT INTO prefs VALUES ('coin', 40)");
                   }
                   std::filesystem::create_symlink(target, f);
               }}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

// Unlike a damaged file, a pipe or a directory is not moved aside: opening fails and the thing
// stays where it is. The names tried are those SQLite would use for the database, its write-ahead
// log and its rollback journal.
TEST_F(SqlitePrefsStoreTest, SomethingOtherThanAFileInTheStoresPlaceIsRefusedByName) {
    struct Case {
        const char* name;  // beside the store
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"prefs.sqlite", [](const auto& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},
        {"prefs.sqlite", [](const auto& f) { std::filesystem::create_directory(f); }},
        {"prefs.sqlite-wal", [](const auto& f) { std::filesystem::create_directory(f); }},
        {"prefs.sqlite-journal", [](const auto& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that one odd entry cannot cause the next case's refusal.
        TempFolder scratch;
        DataFolder there(scratch.path());
        std::filesystem::path odd = scratch.path() / c.name;
        c.make(odd);
        try {
            SqlitePrefsStore store(there);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const DataFolderError& e) {
            // The message must give the full path of the odd entry, the journal's when that is at
            // fault, and go on to say what it is.
            EXPECT_NE(std::string(e.what()).find(odd.string() + " is a "), std::string::npos) << e.what();
        }
        EXPECT_TRUE(std::filesystem::exists(odd)) << c.name << " was moved or removed";
    }
}

// Refusals the file gives while the game runs; the message gives the file's own reason.
TEST_F(SqlitePrefsStoreTest, ARefusedWriteIsToldWithItsReasonAndWhatIsLostIsSaidAtTheEnd) {
    struct Case {
        const char* name;
        std::function<void(SqlitePrefsStore&)> write;
    } cases[] = {
        {"set", [](SqlitePrefsStore& s) { s.SetInt("coin", 9); }},
        {"add", [](SqlitePrefsStore& s) { s.AddInt("coin", 9); }},
    };
    for (const Case& c : cases) {
        TempFolder scratch;
        DataFolder there(scratch.path());
        SqlitePrefsStore store(there);
        // Written while the file still accepts writes, so each refused change below meets an
        // existing value of 1.
        store.SetInt("coin", 1);
        RawDatabase other(scratch.path() / "prefs.sqlite");
        // Both triggers are needed, since replacing a value may reach the table as an insert or as
        // an update. RAISE(ABORT) makes the statement fail with the given text, which is the
        // reason the store has to pass on.
        for (const char* when : {"INSERT", "UPDATE"})
            other.Exec(std::string("CREATE TRIGGER frozen_") + when + " BEFORE " + when +
                       " ON prefs BEGIN SELECT RAISE(ABORT, 'held by the parental lock'); END");
        testing::internal::CaptureStderr();
        c.write(store);
        std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("held by the parental lock"), std::string::npos) << c.name << ": " << told;
        EXPECT_NE(told.find((scratch.path() / "prefs.sqlite").string()), std::string::npos) << told;

        testing::internal::CaptureStderr();
        // The end of the run tries the held write again. The triggers still stand, so it fails,
        // and the message names the key that is lost and why.
        EXPECT_FALSE(store.SaveBeforeExit()) << c.name;
        told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("NOT saved"), std::string::npos) << c.name << ": " << told;
        EXPECT_NE(told.find("coin"), std::string::npos) << told;
        EXPECT_NE(told.find("held by the parental lock"), std::string::npos) << told;

        // once the file takes writes again, the end of the run keeps them and says nothing
        other.Exec("DROP TRIGGER frozen_INSERT");
        other.Exec("DROP TRIGGER frozen_UPDATE");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(store.SaveBeforeExit()) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // The refused set puts 9 in place of the 1; the refused addition still counts from it, 1 +
        // 9 = 10.
        EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'coin'"),
                  c.name == std::string("set") ? "9" : "10");
    }
}

TEST_F(SqlitePrefsStoreTest, ASecondDamagedFileNeverReplacesTheFirstOneMovedAside) {
    testing::internal::CaptureStderr();
    WriteFile(file, "first broken file");
    { SqlitePrefsStore store(folder); }
    { SqlitePrefsStore store(folder); }  // healthy now
    // The healthy store made by the first opening has to go, so that the second broken file can
    // take its name.
    std::filesystem::remove(file);
    WriteFile(file, "second broken file");
    { SqlitePrefsStore store(folder); }
    testing::internal::GetCapturedStderr();

    auto damaged = DamagedFiles();
    // Both moves can fall within the same second and so get the same timestamp; the names must
    // differ even then.
    ASSERT_EQ(damaged.size(), 2u);
    std::set<std::string> contents{ReadFile(damaged[0]), ReadFile(damaged[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first broken file", "second broken file"}));
}

TEST_F(SqlitePrefsStoreTest, AHealthyStoreHeldByAnotherProgramIsNeverMovedAside) {
    {
        SqlitePrefsStore store(folder);
        store.SetInt("level", 9);
    }
    RawDatabase other(file);
    // In write-ahead mode an exclusive transaction alone still lets others read. Together with the
    // exclusive locking mode it shuts them out completely, so the store cannot even look at the
    // file.
    other.Exec("PRAGMA locking_mode=EXCLUSIVE");
    other.Exec("BEGIN EXCLUSIVE");
    try {
        SqlitePrefsStore store(folder);
        ADD_FAILURE() << "opened a store that another program holds locked";
    } catch (const DataFolderError& e) {
        // Being locked out says nothing about the file's health, so opening must fail with an
        // error that names the file, and not start afresh from defaults.
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    other.Exec("COMMIT");
    EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(SqlitePrefsStoreTest, AValueOfTheWrongKindIsToldOnceAndKeptAsideBeforeItIsReplaced) {
    { SqlitePrefsStore store(folder); }
    {
        RawDatabase raw(file);
        // Four values that do not fit the way they will be read, and lose_count as a sound one
        // that must cause no message and no copy.
        raw.Exec(
            "INSERT INTO prefs VALUES ('level', '8'), ('coin', 8.5), ('win_count', 1099511627776), "
            "('player_name', 12), ('lose_count', 3)");
    }
    struct Case {
        const char* key;
        const char* stored;  // as SQLite quotes it
        bool integer;        // read as an integer, else as a string
    } cases[] = {{"level", "'8'", true},
                 {"coin", "8.5", true},
                 {"win_count", "1099511627776", true},
                 {"player_name", "12", false}};
    testing::internal::CaptureStderr();
    {
        SqlitePrefsStore store(folder);
        for (const Case& c : cases) {
            // Read twice on purpose: eight reads of damaged values must give four lines in all,
            // one for each key.
            for (int read = 0; read < 2; ++read) {
                if (c.integer)
                    EXPECT_EQ(store.GetInt(c.key, -1), -1) << c.key;
                else
                    EXPECT_EQ(store.GetString(c.key, "d"), "d") << c.key;
            }
        }
        EXPECT_EQ(store.GetInt("lose_count"), 3);
        // The stored 8.5 is not an integer, so the sum starts from 0 and gives 2, not 10 or 10.5.
        EXPECT_EQ(store.AddInt("coin", 2), 2) << "a damaged total counts as absent";
        store.SetInt("level", 2);
    }
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 4) << told;
    for (const Case& c : cases) {
        // The value is shown as SQLite quotes it, so the text '8' can be told from the number 8.
        EXPECT_NE(told.find("\"" + std::string(c.key) + "\" in " + file.string() + " holds " + c.stored),
                  std::string::npos)
            << told;
    }

    RawDatabase raw(file);
    for (const Case& c : cases) {
        EXPECT_EQ(raw.Text("SELECT quote(value) FROM prefs_damaged WHERE key = '" + std::string(c.key) + "'"),
                  c.stored);
    }
    // win_count and player_name are among the four although they were only read, never replaced:
    // the copy does not wait for a write.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs_damaged"), "4");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'level'"), "2");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'coin'"), "2");

    // Another launch with the damaged values still in place keeps no second copy.
    testing::internal::CaptureStderr();
    {
        SqlitePrefsStore store(folder);
        // A new store reads the same bad value again, so the copy already in the table has to be
        // noticed there, not just remembered by the store that made it.
        store.GetInt("win_count");
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs_damaged"), "4");
}

TEST_F(SqlitePrefsStoreTest, ATransactionTheFileRefusesHalfwayLeavesNothingOfIt) {
    SqlitePrefsStore store(folder);
    store.SetInt("coin", 10);
    RawDatabase other(file);
    // Refuses just the skin key, so the coin write succeeds first and the transaction fails with
    // one of its two writes already made.
    other.Exec(
        "CREATE TRIGGER frozen BEFORE INSERT ON prefs WHEN NEW.key = 'skin' BEGIN SELECT RAISE(ABORT, 'no "
        "room'); END");
    testing::internal::CaptureStderr();
    bool kept = store.Transact([](PrefsStore& view) {
        view.SetInt("coin", 4);  // written first, in key order
        view.SetString("skin", "a");
        return true;
    });
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(kept);
    EXPECT_NE(told.find("no room"), std::string::npos) << told;
    // The store's own answer and the file must both be back at 10; either could keep the 4 without
    // the other.
    EXPECT_EQ(store.GetInt("coin"), 10);
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'coin'"), "10");
    EXPECT_EQ(other.Text("SELECT count(*) FROM prefs WHERE key = 'skin'"), "0");
    other.Exec("DROP TRIGGER frozen");
    EXPECT_TRUE(store.SaveBeforeExit()) << "a refused transaction is not kept for later";
}

TEST_F(SqlitePrefsStoreTest, ATransactionWaitsForAnotherProgramsWriteAndReadsWhatItLeft) {
    SqlitePrefsStore store(folder);
    store.SetInt("coin", 10);
    RawDatabase other(file);
    // Takes the write lock at once, so the store is already shut out when its transaction starts.
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("UPDATE prefs SET value = 3 WHERE key = 'coin'");
    // Transact blocks this thread while it waits, so the commit has to come from another. During
    // the wait that thread alone uses `other`.
    std::thread commit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Exec("COMMIT");
    });
    int read = -1;
    EXPECT_TRUE(store.Transact([&](PrefsStore& view) {
        read = view.GetInt("coin");
        view.SetInt("coin", read - 1);
        return true;
    }));
    commit.join();
    // Reading 3 and not 10 shows that the view reads after the lock is won. 3 - 1 leaves 2, where
    // a stale read would have left 9 and undone the other program's change.
    EXPECT_EQ(read, 3);
    EXPECT_EQ(store.GetInt("coin"), 2);
}

// Additions from several connections at once, each in its own thread as another program would make them.
TEST_F(SqlitePrefsStoreTest, AdditionsFromSeveralWritersAtOnceAreAllKept) {
    { SqlitePrefsStore store(folder); }
    constexpr int writers = 4;
    constexpr int additions = 50;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        // Each thread opens a folder and store of its own, so nothing but the file is shared and
        // the database has to keep the additions apart.
        threads.emplace_back([this] {
            DataFolder own(temp.path());
            SqlitePrefsStore store(own);
            for (int i = 0; i < additions; ++i) {
                store.AddInt("coin", 3);
                store.AddInt("launch_count", 1);
            }
        });
    }
    // All writers must be done before the totals are read: 4 × 50 × 3 = 600 coins and 200
    // launches. One addition worked out from a stale total would leave fewer.
    for (auto& thread : threads)
        thread.join();
    SqlitePrefsStore store(folder);
    EXPECT_EQ(store.GetInt("coin"), writers * additions * 3);
    EXPECT_EQ(store.GetInt("launch_count"), writers * additions);
}

TEST_F(SqlitePrefsStoreTest, AnAdditionTheFileRefusesHoldsForTheRunAndIsSavedLater) {
    SqlitePrefsStore store(folder);
    store.SetInt("coin", 10);
    RawDatabase other(file);
    // Holds the write lock until the COMMIT below, so both additions in between are refused by the
    // file.
    other.Exec("BEGIN IMMEDIATE");
    testing::internal::CaptureStderr();
    // The caller still gets the right running total, 10 + 5 = 15, and the next addition builds on
    // it.
    EXPECT_EQ(store.AddInt("coin", 5), 15);
    EXPECT_EQ(store.AddInt("coin", 1), 16);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.GetInt("coin"), 16);
    other.Exec("UPDATE prefs SET value = 100 WHERE key = 'coin'");  // another program's credit meanwhile
    other.Exec("COMMIT");
    // Refused additions are held as amounts, not as a total: 100 + 5 + 1 from before, plus this 1,
    // is 107. Writing back the total of 17 would wipe out the other program's credit.
    EXPECT_EQ(store.AddInt("coin", 1), 107) << "the refused additions land on top of the other program's";
    SqlitePrefsStore reopened(folder);
    EXPECT_EQ(reopened.GetInt("coin"), 107);
}

TEST_F(SqlitePrefsStoreTest, AWriteTheFileRefusesHoldsForTheRunAndIsSavedLater) {
    SqlitePrefsStore store(folder);
    store.SetInt("coin", 1);
    RawDatabase other(file);
    other.Exec("BEGIN IMMEDIATE");  // another writer holds the write lock

    testing::internal::CaptureStderr();
    // Two writes are refused, but just one line may be printed for them. The reads that follow
    // must give the new values although the file still has the old ones.
    store.SetInt("coin", 2);
    store.SetInt("level", 3);
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.GetInt("coin"), 2);
    EXPECT_EQ(store.GetInt("level", 1), 3);
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find(file.string()), std::string::npos) << told;

    other.Exec("COMMIT");
    store.SetString("player_name", "Bo");  // the file takes writes again: the refused ones go in too
    // Opened while the first store is still alive, so the values must already be in the file
    // without any help from its closing.
    SqlitePrefsStore reopened(folder);
    EXPECT_EQ(reopened.GetInt("coin"), 2);
    EXPECT_EQ(reopened.GetInt("level", 1), 3);
    EXPECT_EQ(reopened.GetString("player_name"), "Bo");
}

// The data folder.
class DataFolderTest : public testing::Test {
protected:
    TempFolder temp;
};

TEST_F(DataFolderTest, IsCreatedWithItsParentsOnFirstUseOnly) {
    // None of the three levels below the temporary folder exists yet, and building the object must
    // not create them; Use does.
    std::filesystem::path where = temp.path() / "a" / "b" / "bombtag";
    DataFolder folder(where);
    EXPECT_FALSE(std::filesystem::exists(where));
    EXPECT_EQ(folder.Use(), where);
    EXPECT_TRUE(std::filesystem::is_directory(where));
    EXPECT_EQ(folder.File("prefs.sqlite"), where / "prefs.sqlite");
    EXPECT_TRUE(std::filesystem::is_empty(where));  // the write check leaves nothing behind
}

TEST_F(DataFolderTest, AFolderThatCannotBeCreatedOrUsedIsAnErrorNamingIt) {
    // A plain file stands in the way twice: first as the parent of the folder wanted, then as the
    // folder itself.
    WriteFile(temp.path() / "plain-file", "x");
    for (const std::filesystem::path& where :
         {temp.path() / "plain-file" / "bombtag", temp.path() / "plain-file"}) {
        DataFolder folder(where);
        try {
            folder.Use();
            ADD_FAILURE() << "used " << where;
        } catch (const DataFolderError& e) {
            EXPECT_NE(std::string(e.what()).find(where.string()), std::string::npos) << e.what();
        }
        // The store lets the folder's error through when it is built, so a bad folder shows at
        // opening and not at the first write.
        EXPECT_THROW(SqlitePrefsStore{folder}, DataFolderError);
    }
}

TEST_F(DataFolderTest, AnExistingFolderThatRefusesNewFilesIsAnErrorNamingIt) {
    // Permissions do not bind the superuser; /proc refuses new files to everyone.
    std::filesystem::path where = "/proc";
    if (geteuid() != 0) {
        where = temp.path() / "locked";
        std::filesystem::create_directory(where);
        // Readable and enterable but not writable: the folder exists, so just an attempt to write
        // can find the fault.
        chmod(where.c_str(), 0555);
    }
    DataFolder folder(where);
    try {
        folder.Use();
        ADD_FAILURE() << "wrote in " << where;
    } catch (const DataFolderError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write in the data folder " + where.string()),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(DataFolderTest, DefaultLocationFollowsTheEnvironment) {
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    // The environment belongs to the whole process, so it is put back for the tests that follow.
    // An unset variable is kept apart from an empty one.
    std::vector<Saved> saved;
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME counts when it is an absolute path. Unset, empty or relative, it gives way to
    // .local/share under HOME.
    for (const Case& c : {Case{"/data/xdg", "/home/ann", "/data/xdg/bombtag"},
                          Case{nullptr, "/home/ann", "/home/ann/.local/share/bombtag"},
                          Case{"", "/home/ann", "/home/ann/.local/share/bombtag"},
                          Case{"relative/xdg", "/home/ann", "/home/ann/.local/share/bombtag"}}) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(DataFolder::DefaultLocation(), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)");
    }
    // Reached even when a case fails, because EXPECT_EQ does not leave the test. A variable that
    // was unset before is unset again, not left empty.
    for (const Saved& s : saved)
        s.value ? setenv(s.name.c_str(), s.value->c_str(), 1) : unsetenv(s.name.c_str());
}

}  // namespace
