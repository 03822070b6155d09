/*
 * Checks what the player's saved progress, switches and looks do over a single run, across
 * restarts, with damaged data and with two runs at once. A run is one MatchContext: a test chooses
 * a store for it, then asks for the preferences, which load from that store and count a launch as
 * they are created. Memory stores serve the tests that stay in one run, while SQLite stores on a
 * temporary folder carry values from one run to the next. The damage tests go round the
 * preferences and read or write the database directly.
 */
#include "progression/PlayerPreferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <latch>
#include <thread>

#include "platform/desktop/SqlitePrefsStore.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "services/Looks.h"
#include "services/MatchContext.h"
#include "tests/platform/prefs/RawDatabase.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {

// Each test is a fresh run (a game context of its own) over a store it can look into.
class PlayerPreferencesTest : public testing::Test {
protected:
    // Begins another run, as a new launch of the game would.
    void NewRun() { context = std::make_unique<MatchContext>(); }
    // Follows whichever context is current, so a reference obtained before NewRun() belongs to the
    // earlier run and must not be used after it.
    PlayerPreferences& Instance() { return PlayerPreferences::Of(*context); }
    // Has to come before the first Instance() of a run; once the preferences exist, choosing a
    // store throws std::logic_error.
    void UseStore(std::unique_ptr<PrefsStore> store) {
        PlayerPreferences::UseStore(*context, std::move(store));
    }

    std::unique_ptr<MatchContext> context = std::make_unique<MatchContext>();

    // Chooses an in-memory store, filled with `stored` before the run begins, and returns it.
    MemoryPrefsStore& Run(const std::vector<std::pair<const char*, int>>& stored = {}) {
        auto owned = std::make_unique<MemoryPrefsStore>();
        // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
        // reference still reaches the store the preferences write to.
        MemoryPrefsStore& store = *owned;
        // The values go in before Instance() is called, because coins and the launch count are
        // read when the preferences are created.
        for (const auto& [key, value] : stored)
            store.SetInt(key, value);
        UseStore(std::move(owned));
        return store;
    }
};

TEST_F(PlayerPreferencesTest, AFirstRunCountsOneLaunchAndStartsAtLevelOneWithNoCoins) {
    MemoryPrefsStore& store = Run();
    PlayerPreferences& prefs = Instance();
    // The fallback of -1 tells a key that was never written from a real count.
    EXPECT_EQ(store.GetInt("launch_count", -1), 1);
    EXPECT_EQ(prefs.launchCount(), 1);
    EXPECT_EQ(prefs.GetLevel(), 1);
    EXPECT_EQ(prefs.coins(), 0);
    EXPECT_EQ(prefs.selectedSkinIndex(), 0);
    EXPECT_EQ(&Instance(), &prefs);
    EXPECT_EQ(store.GetInt("launch_count", -1), 1);  // asking again counts nothing
}

// Run n finds level n, since levels start at 1 and each run adds one, and 10 * (n - 1) coins.
// After three runs the file therefore holds 3 launches, level 4 and 30 coins.
TEST_F(PlayerPreferencesTest, EachRunOverTheFileStoreCountsOneMoreLaunchAndKeepsProgress) {
    TempFolder temp;
    for (int run = 1; run <= 3; ++run) {
        NewRun();
        DataFolder folder(temp.path());
        UseStore(std::make_unique<SqlitePrefsStore>(folder));
        PlayerPreferences& prefs = Instance();
        EXPECT_EQ(prefs.launchCount(), run);
        EXPECT_EQ(prefs.GetLevel(), run);
        EXPECT_EQ(prefs.coins(), 10 * (run - 1));
        prefs.IncreaseLevel();
        prefs.GainCoins(10);
    }
    NewRun();
    DataFolder folder(temp.path());
    SqlitePrefsStore store(folder);
    EXPECT_EQ(store.GetInt("launch_count"), 3);
    EXPECT_EQ(store.GetInt("level"), 4);
    EXPECT_EQ(store.GetInt("coin"), 30);
}

TEST_F(PlayerPreferencesTest, CoinsAreLoadedAtCreationAndKeptEqualToTheStoredTotal) {
    MemoryPrefsStore& store = Run({{"coin", 40}});
    PlayerPreferences& prefs = Instance();
    EXPECT_EQ(prefs.coins(), 40);
    // UpdateCoins replaces the total while GainCoins adds to it: 40 becomes 5, then 8. Had the
    // first call added, the result would be 48.
    prefs.UpdateCoins(5);
    prefs.GainCoins(3);
    EXPECT_EQ(prefs.coins(), 8);
    EXPECT_EQ(store.GetInt("coin"), 8);
    EXPECT_EQ(prefs.GetCoins(), 8);
}

TEST_F(PlayerPreferencesTest, LevelAndCountersAdvanceUnderTheirOwnKeys) {
    MemoryPrefsStore& store = Run();
    PlayerPreferences& prefs = Instance();
    // Creating the preferences writes no level. The first increase starts from the default of 1
    // and so stores 2.
    EXPECT_FALSE(store.HasKey("level"));
    prefs.IncreaseLevel();
    EXPECT_EQ(store.GetInt("level"), 2);
    prefs.IncreaseWinCount();
    prefs.IncreaseWinCount();
    prefs.IncreaseLoseCount();
    EXPECT_EQ(store.GetInt("win_count"), 2);
    EXPECT_EQ(store.GetInt("lose_count"), 1);
    EXPECT_EQ(prefs.GetWinCount(), 2);
    EXPECT_EQ(prefs.GetLoseCount(), 1);
    EXPECT_EQ(store.GetInt("level"), 2);
}

// selectedSkinIndex() starts at 0 whatever is stored and changes with UpdateActiveSkin.
// WornLook(), tested further down, does follow the stored index after a restart.
TEST_F(PlayerPreferencesTest, TheSkinIsStoredButNotReadBackAtCreation) {
    MemoryPrefsStore& store = Run({{"active_skin", 3}});
    PlayerPreferences& prefs = Instance();
    EXPECT_EQ(prefs.selectedSkinIndex(), 0);
    prefs.UpdateActiveSkin(2);
    EXPECT_EQ(prefs.selectedSkinIndex(), 2);
    EXPECT_EQ(store.GetInt("active_skin"), 2);
}

TEST_F(PlayerPreferencesTest, PlayerNameFallsBackToPlayerWhenMissingOrEmpty) {
    MemoryPrefsStore& store = Run();
    PlayerPreferences& prefs = Instance();
    EXPECT_EQ(prefs.GetPlayerName(), "Player");
    prefs.UpdatePlayerName("");
    // An empty name is stored like any other, so the fallback has to cover an empty value as well
    // as a missing key.
    EXPECT_TRUE(store.HasKey("player_name"));
    EXPECT_EQ(prefs.GetPlayerName(), "Player");
    prefs.UpdatePlayerName("Ann");
    EXPECT_EQ(store.GetString("player_name"), "Ann");
    EXPECT_EQ(prefs.GetPlayerName(), "Ann");
}

TEST_F(PlayerPreferencesTest, EditedStoredNumbersNeverWrapRoundOrGiveALevelBelowOne) {
    MemoryPrefsStore& store =
        Run({{"coin", INT_MAX}, {"launch_count", INT_MAX}, {"level", 0}, {"win_count", INT_MAX}});
    PlayerPreferences& prefs = Instance();
    // The launch counted at creation stops at the largest int instead of overflowing.
    EXPECT_EQ(prefs.launchCount(), INT_MAX);
    prefs.GainCoins(5);
    EXPECT_EQ(store.GetInt("coin"), INT_MAX);
    // Only overflow is held back, not negative sums: 2147483647 - 2147483648 is -1, which fits in
    // an int and is kept.
    prefs.GainCoins(INT_MIN);
    EXPECT_EQ(prefs.coins(), -1);
    prefs.IncreaseWinCount();
    EXPECT_EQ(store.GetInt("win_count"), INT_MAX);
    for (int stored : {0, -3, INT_MIN}) {
        store.SetInt("level", stored);
        EXPECT_EQ(prefs.GetLevel(), 1) << stored;
    }
    // Text where a number belongs also reads as level 1, and the next increase counts from there,
    // replacing the text with 2.
    store.SetString("level", "seven");
    EXPECT_EQ(prefs.GetLevel(), 1);
    prefs.IncreaseLevel();
    EXPECT_EQ(store.GetInt("level"), 2);
}

TEST_F(PlayerPreferencesTest, TheStoreIsChosenBeforeFirstUseOnly) {
    PlayerPreferences& prefs = Instance();  // nobody chose: a store in memory
    EXPECT_EQ(prefs.launchCount(), 1);
    EXPECT_THROW(UseStore(std::make_unique<MemoryPrefsStore>()), std::logic_error);
    NewRun();
    EXPECT_NO_THROW(UseStore(std::make_unique<MemoryPrefsStore>()));
    // Null is refused even while a store may still be chosen. std::invalid_argument is itself a
    // std::logic_error, so naming the narrower type here tells a null store from a choice made too
    // late.
    EXPECT_THROW(UseStore(nullptr), std::invalid_argument);
}

}  // namespace

TEST_F(PlayerPreferencesTest, TheSwitchesAndTheCardAreOnAndUnseenUntilChangedThenSurviveARestart) {
    struct Case {
        bool sound;
        bool vibration;
    };
    // All four combinations run, each in its own folder, so two switches that shared a key or were
    // swapped would show up in a mixed pair.
    for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
        TempFolder temp;
        NewRun();
        {
            DataFolder folder(temp.path());
            UseStore(std::make_unique<SqlitePrefsStore>(folder));
            PlayerPreferences& first = Instance();
            EXPECT_TRUE(first.soundOn());
            EXPECT_TRUE(first.vibrationOn());
            EXPECT_FALSE(first.howToPlaySeen());
            first.SetSoundOn(c.sound);
            first.SetVibrationOn(c.vibration);
            first.MarkHowToPlaySeen();
            first.IncreaseLevel();
        }
        NewRun();
        DataFolder folder(temp.path());
        UseStore(std::make_unique<SqlitePrefsStore>(folder));
        PlayerPreferences& second = Instance();
        EXPECT_EQ(second.soundOn(), c.sound) << c.sound << c.vibration;
        EXPECT_EQ(second.vibrationOn(), c.vibration) << c.sound << c.vibration;
        EXPECT_TRUE(second.howToPlaySeen());
        EXPECT_EQ(second.GetLevel(), 2) << "the progress keys keep their meaning beside the new ones";
    }
}

namespace {

// A look with a price, the cheapest one that is not free, so that purchases can be counted in coins.
int DearLook() {
    // Takes the first priced look in list order. Index 0 is passed over because that look is owned
    // without buying.
    for (std::size_t i = 1; i < Looks().size(); ++i) {
        if (Looks()[i].price > 0)
            return static_cast<int>(i);
    }
    // Means that no look has a price. Callers assert that the index is above 0 before using it
    // where they can, since -1 cast to std::size_t becomes a huge index.
    return -1;
}

}  // namespace

TEST_F(PlayerPreferencesTest, APurchaseSpendsTheStoredCoinsOnlyWhenTheyReachAndTheLookIsNotOwned) {
    const int look = DearLook();
    ASSERT_GT(look, 0);
    const int price = Looks()[static_cast<std::size_t>(look)].price;
    // With a price of 50 the cases start with 53, 50, 49 and 53 coins and must end with 3, 0, 49
    // and 53: only the first two are bought.
    struct Case {
        const char* name;
        int coins;
        bool owned;
        PlayerPreferences::Purchase outcome;
        int coinsAfter;
    } cases[] = {
        {"enough", price + 3, false, PlayerPreferences::Purchase::Bought, 3},
        {"exactly enough", price, false, PlayerPreferences::Purchase::Bought, 0},
        {"one coin too few", price - 1, false, PlayerPreferences::Purchase::TooDear, price - 1},
        {"owned already", price + 3, true, PlayerPreferences::Purchase::Owned, price + 3},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        {
            DataFolder folder(temp.path());
            SqlitePrefsStore seed(folder);
            seed.SetInt("coin", c.coins);
            // Owned looks are stored as text ids under "skin", whereas the worn look is a list
            // index under "active_skin".
            if (c.owned)
                seed.SetString("skin", std::string(Looks()[static_cast<std::size_t>(look)].id));
        }
        NewRun();
        DataFolder folder(temp.path());
        UseStore(std::make_unique<SqlitePrefsStore>(folder));
        PlayerPreferences& prefs = Instance();
        EXPECT_EQ(prefs.BuyLook(look), c.outcome) << c.name;
        EXPECT_EQ(prefs.coins(), c.coinsAfter) << c.name;
        EXPECT_TRUE(prefs.OwnsLook(look) == (c.owned || c.outcome == PlayerPreferences::Purchase::Bought))
            << c.name;
        // Buying also puts the look on. The case that already owned it never chose it, so it still
        // wears look 0.
        EXPECT_EQ(prefs.WornLook(), c.outcome == PlayerPreferences::Purchase::Bought ? look : 0) << c.name;
        // Copied out now because prefs belongs to the run that NewRun() is about to end.
        bool owned = prefs.OwnsLook(look);
        int worn = prefs.WornLook();

        // and what the next launch finds
        NewRun();
        UseStore(std::make_unique<SqlitePrefsStore>(folder));
        PlayerPreferences& next = Instance();
        EXPECT_EQ(next.coins(), c.coinsAfter) << c.name;
        EXPECT_EQ(next.OwnsLook(look), owned) << c.name;
        EXPECT_EQ(next.WornLook(), worn) << c.name;
        EXPECT_TRUE(next.OwnsLook(0)) << c.name << ": the free look is always owned";
    }
}

TEST_F(PlayerPreferencesTest, TheWornLookSurvivesARestartAndALookNotOwnedIsNeverWorn) {
    const int look = DearLook();
    TempFolder temp;
    {
        DataFolder folder(temp.path());
        SqlitePrefsStore seed(folder);
        seed.SetInt("coin", Looks()[static_cast<std::size_t>(look)].price);
    }
    DataFolder folder(temp.path());
    UseStore(std::make_unique<SqlitePrefsStore>(folder));
    ASSERT_EQ(Instance().BuyLook(look), PlayerPreferences::Purchase::Bought);
    EXPECT_TRUE(Instance().WearLook(0));
    EXPECT_TRUE(Instance().WearLook(look));
    // Picks a neighbour that was not bought: the next look, or the previous one when the bought
    // look is last. With two looks and the bought one at 1 this gives 0, the free look, so the
    // checks on an unowned look are skipped.
    int other = look + 1 < static_cast<int>(Looks().size()) ? look + 1 : look - 1;
    if (other > 0) {
        EXPECT_FALSE(Instance().WearLook(other)) << "a look not owned is not worn";
        EXPECT_EQ(Instance().WornLook(), look);
    }

    NewRun();
    UseStore(std::make_unique<SqlitePrefsStore>(folder));
    EXPECT_EQ(Instance().WornLook(), look);

    // A look that is stored as worn but was never bought (an edited file) is not shown, nor set aside.
    if (other > 0) {
        // UpdateActiveSkin stores the index without asking who owns it, unlike WearLook, which is
        // how an edited file is imitated here.
        Instance().UpdateActiveSkin(other);
        NewRun();
        UseStore(std::make_unique<SqlitePrefsStore>(folder));
        EXPECT_EQ(Instance().WornLook(), 0);
        // The row is read directly, since WornLook() gives 0 whether the stored index was kept or
        // overwritten.
        RawDatabase raw(temp.path() / "prefs.sqlite");
        EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'active_skin'"), std::to_string(other));
    }
}

TEST_F(PlayerPreferencesTest, ADamagedOrUnknownStoredLookIsToldOnceKeptAsideAndReplacedByTheFreeLook) {
    const int look = DearLook();
    const std::string id(Looks()[static_cast<std::size_t>(look)].id);
    const std::string free(Looks()[0].id);
    const std::string worn = std::to_string(look);
    struct Case {
        std::string skin;         // stored, as SQL
        std::string activeSkin;   // stored, as SQL
        std::string skinAfter;    // as SQLite quotes it
        std::string activeAfter;  // as SQLite quotes it
        int wornLook;             // what WornLook() gives
        int told;                 // lines said on standard error at the first launch
    };
    // A list of known ids is left as it is, even without the free look. An unknown id is dropped
    // and the free look put in front. A number or blob in place of the list leaves just the free
    // look; the worn index then stays stored if it names a real look, but WornLook() gives 0. An
    // index of 9999, -1 or 'three' is replaced by 0. The last case damages both values, hence two
    // lines told.
    const Case cases[] = {
        {"'" + id + "'", worn, "'" + id + "'", worn, look, 0},
        {"'" + id + ",no-such-look,'", worn, "'" + free + "," + id + "'", worn, look, 1},
        {"12", worn, "'" + free + "'", worn, 0, 1},
        {"'" + id + "'", "9999", "'" + id + "'", "0", 0, 1},
        {"'" + id + "'", "'three'", "'" + id + "'", "0", 0, 1},
        {"X'00FF'", "-1", "'" + free + "'", "0", 0, 2},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        {
            // Opening a store once creates the prefs table that the INSERT below needs.
            DataFolder folder(temp.path());
            SqlitePrefsStore seed(folder);
        }
        RawDatabase(temp.path() / "prefs.sqlite")
            .Exec("INSERT INTO prefs VALUES ('skin', " + c.skin + "), ('active_skin', " + c.activeSkin + ")");
        std::string label = c.skin + " / " + c.activeSkin;
        // The first launch repairs and reports; the second finds repaired values, so it must say
        // nothing and wear the same look.
        for (int launch = 0; launch < 2; ++launch) {
            // Capture starts before the preferences exist, so a message is counted whether
            // creation or WornLook() prints it.
            testing::internal::CaptureStderr();
            NewRun();
            DataFolder folder(temp.path());
            UseStore(std::make_unique<SqlitePrefsStore>(folder));
            EXPECT_EQ(Instance().WornLook(), c.wornLook) << label;
            std::string told = testing::internal::GetCapturedStderr();
            EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), launch == 0 ? c.told : 0)
                << label << " at launch " << launch << ": " << told;
        }
        RawDatabase raw(temp.path() / "prefs.sqlite");
        // SQLite's quote() keeps the stored type visible: text comes back in quotes and an integer
        // bare, so 12 and '12' differ.
        EXPECT_EQ(raw.Text("SELECT quote(value) FROM prefs WHERE key = 'skin'"), c.skinAfter) << label;
        EXPECT_EQ(raw.Text("SELECT quote(value) FROM prefs WHERE key = 'active_skin'"), c.activeAfter)
            << label;
        // whatever was replaced is kept
        EXPECT_EQ(raw.Text("SELECT quote(value) FROM prefs_damaged WHERE key = 'skin'"),
                  c.skinAfter != c.skin ? c.skin : "")
            << label;
        // In the case with skin 12, only skin is set aside: a worn index that names a real but
        // unowned look does not count as damage.
        EXPECT_EQ(raw.Text("SELECT quote(value) FROM prefs_damaged WHERE key = 'active_skin'"),
                  c.activeAfter != c.activeSkin ? c.activeSkin : "")
            << label;
    }
}

// Two launches on one data folder buy at the same moment, each in its own thread as another program would.
TEST_F(PlayerPreferencesTest, TwoRunsBuyingAtOnceOnOneDataFolderSpendTheStoredCoinsOnce) {
    const int look = DearLook();
    ASSERT_GT(look, 0);
    const int price = Looks()[static_cast<std::size_t>(look)].price;
    struct Case {
        const char* name;
        int other;  // the look the second run buys
    } cases[] = {{"the same look", look}, {"another look", look + 1 < int(Looks().size()) ? look + 1 : 1}};
    for (const Case& c : cases) {
        // With prices of 50 and 70 the run starts with 119 coins, one short of both. For the same
        // look at 50 it starts with 99.
        const int otherPrice = Looks()[static_cast<std::size_t>(c.other)].price;
        // enough for either purchase, never for both
        const int coins = std::max(price, otherPrice) + std::min(price, otherPrice) - 1;
        // Which thread gets there first depends on timing, so one round could pass by luck.
        for (int round = 0; round < 20; ++round) {
            TempFolder temp;
            {
                DataFolder folder(temp.path());
                SqlitePrefsStore seed(folder);
                seed.SetInt("coin", coins);
            }
            std::latch start(2);
            PlayerPreferences::Purchase outcomes[2];
            // Each thread has its own context, folder object and store, so the two runs meet only
            // in the database file. Each writes its own slot of outcomes, which needs no lock
            // because the slots are read after both joins.
            auto buy = [&](int run, int which) {
                MatchContext context;
                DataFolder folder(temp.path());
                PlayerPreferences::UseStore(context, std::make_unique<SqlitePrefsStore>(folder));
                PlayerPreferences& prefs = PlayerPreferences::Of(context);
                // Both runs have loaded their coins before either buys, so each believes it can
                // pay. The purchase has to go by the stored total, not the loaded copy.
                start.arrive_and_wait();
                outcomes[run] = prefs.BuyLook(which);
            };
            std::thread first(buy, 0, look);
            std::thread second(buy, 1, c.other);
            first.join();
            second.join();

            int bought = 0, spent = 0;
            for (int run = 0; run < 2; ++run) {
                if (outcomes[run] == PlayerPreferences::Purchase::Bought) {
                    ++bought;
                    spent += Looks()[static_cast<std::size_t>(run == 0 ? look : c.other)].price;
                }
            }
            // Only the number of successes is checked, as either run may win and the reason given
            // to the loser is left open.
            EXPECT_EQ(bought, 1) << c.name;
            NewRun();
            DataFolder folder(temp.path());
            UseStore(std::make_unique<SqlitePrefsStore>(folder));
            EXPECT_EQ(Instance().coins(), coins - spent) << c.name << " in round " << round;
            // When both runs want the same look the second term is dropped, or that one look would
            // be counted twice.
            EXPECT_EQ(int(Instance().OwnsLook(look)) + int(c.other != look && Instance().OwnsLook(c.other)),
                      1)
                << c.name << ": the look bought, and only it, is owned";
        }
    }
}
