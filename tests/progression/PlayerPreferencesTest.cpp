#include "progression/PlayerPreferences.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/desktop/SqlitePrefsStore.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "services/MatchContext.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {

// Each test is a fresh run (a game context of its own) over a store it can look into.
class PlayerPreferencesTest : public testing::Test {
protected:
    // Begins another run, as a new launch of the game would.
    void NewRun() { context = std::make_unique<MatchContext>(); }
    PlayerPreferences& Instance() { return PlayerPreferences::Of(*context); }
    void UseStore(std::unique_ptr<PrefsStore> store) {
        PlayerPreferences::UseStore(*context, std::move(store));
    }

    std::unique_ptr<MatchContext> context = std::make_unique<MatchContext>();

    // Chooses an in-memory store, filled with `stored` before the run begins, and returns it.
    MemoryPrefsStore& Run(const std::vector<std::pair<const char*, int>>& stored = {}) {
        auto owned = std::make_unique<MemoryPrefsStore>();
        MemoryPrefsStore& store = *owned;
        for (const auto& [key, value] : stored)
            store.SetInt(key, value);
        UseStore(std::move(owned));
        return store;
    }
};

TEST_F(PlayerPreferencesTest, AFirstRunCountsOneLaunchAndStartsAtLevelOneWithNoCoins) {
    MemoryPrefsStore& store = Run();
    PlayerPreferences& prefs = Instance();
    EXPECT_EQ(store.GetInt("launch_count", -1), 1);
    EXPECT_EQ(prefs.launchCount(), 1);
    EXPECT_EQ(prefs.GetLevel(), 1);
    EXPECT_EQ(prefs.coins(), 0);
    EXPECT_EQ(prefs.selectedSkinIndex(), 0);
    EXPECT_EQ(&Instance(), &prefs);
    EXPECT_EQ(store.GetInt("launch_count", -1), 1);  // asking again counts nothing
}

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
    prefs.UpdateCoins(5);
    prefs.GainCoins(3);
    EXPECT_EQ(prefs.coins(), 8);
    EXPECT_EQ(store.GetInt("coin"), 8);
    EXPECT_EQ(prefs.GetCoins(), 8);
}

TEST_F(PlayerPreferencesTest, LevelAndCountersAdvanceUnderTheirOwnKeys) {
    MemoryPrefsStore& store = Run();
    PlayerPreferences& prefs = Instance();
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
    EXPECT_EQ(prefs.launchCount(), INT_MAX);
    prefs.GainCoins(5);
    EXPECT_EQ(store.GetInt("coin"), INT_MAX);
    prefs.GainCoins(INT_MIN);
    EXPECT_EQ(prefs.coins(), -1);
    prefs.IncreaseWinCount();
    EXPECT_EQ(store.GetInt("win_count"), INT_MAX);
    for (int stored : {0, -3, INT_MIN}) {
        store.SetInt("level", stored);
        EXPECT_EQ(prefs.GetLevel(), 1) << stored;
    }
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
    EXPECT_THROW(UseStore(nullptr), std::invalid_argument);
}

}  // namespace

TEST_F(PlayerPreferencesTest, TheSwitchesAndTheCardAreOnAndUnseenUntilChangedThenSurviveARestart) {
    struct Case {
        bool sound;
        bool vibration;
    };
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
