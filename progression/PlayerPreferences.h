#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"

class Engine;
class MatchContext;

// The player's stored progress: the level reached, the coin total, the win, lose and launch counters, the
// looks bought and the one worn, and an entry kept for a player name; and the player's own settings: the
// sound and vibration switches and whether the how-to-play card has been put away. It is the only code that
// touches persistent storage, and one instance serves a game (kept in its match context), created on its
// first request; creating it counts one launch.
//
// Choosing the store: the app (or a test) hands over the store with UseStore before anything asks for the
// instance. When nobody has chosen, the first request uses a store in memory, so tests that never think
// about storage leave no files behind; a run that must keep progress chooses the file store at start-up.
class PlayerPreferences {
public:
    // The highest level there is: well below the integer limit, so that level arithmetic (the next level,
    // the strip of levels around it) never overflows, and far beyond any player's reach.
    static constexpr int maxLevel = 1000000000;

    // The game's instance, created on the first request over the chosen store.
    static PlayerPreferences& Of(MatchContext& context);
    static PlayerPreferences& Of(Engine& engine);
    // Chooses the store behind the game's instance; throws std::logic_error once the instance exists.
    static void UseStore(MatchContext& context, std::unique_ptr<PrefsStore> store);
    static void UseStore(Engine& engine, std::unique_ptr<PrefsStore> store);

    // The coin total, equal to the stored one.
    int coins() const { return _coins; }
    // The skin chosen during this run; 0 until UpdateActiveSkin.
    int selectedSkinIndex() const { return _selectedSkinIndex; }
    // The number of launches, this one included.
    int launchCount() const { return _launchCount; }

    // The stored coin total, 0 when there is none.
    int GetCoins() const;
    // Stores `count` as the coin total.
    void UpdateCoins(int count);
    // Adds `count` to the coin total.
    void GainCoins(int count);
    // The stored level, 1 when there is none, kept within 1 to maxLevel.
    int GetLevel() const;
    // Stores the next level.
    void IncreaseLevel();
    // The stored number of won levels, 0 when there is none.
    int GetWinCount() const;
    // Counts one more won level.
    void IncreaseWinCount();
    // The stored number of lost levels, 0 when there is none.
    int GetLoseCount() const;
    // Counts one more lost level.
    void IncreaseLoseCount();
    // Stores the chosen skin.
    void UpdateActiveSkin(int index);

    // What asking to buy a look came to.
    enum class Purchase {
        Bought,   // the price left the stored coins, and the look is owned and worn
        Owned,    // it was owned already: nothing was spent
        TooDear,  // the stored coins do not reach its price: nothing was spent
        Refused,  // the store could not keep the purchase: nothing was spent
    };
    // The look the player wears (an index into Looks()): the stored one when it is owned, else the free one.
    int WornLook() const;
    // Whether the player owns look `look`; the free one is always owned.
    bool OwnsLook(int look) const;
    // Buys look `look` and wears it: its price leaves the stored coins and the look joins the stored ones in
    // one transaction of the store, so another run on the same store never spends the same coins. Throws
    // std::out_of_range for an index that is no look.
    Purchase BuyLook(int look);
    // Wears an owned look and stores that; returns false, changing nothing, for a look not owned.
    bool WearLook(int look);
    // Owns and wears look `look` without paying for it, in one transaction: a replay starts the player in the
    // look it was recorded in. Throws std::out_of_range for an index that is no look.
    void GiveLook(int look);
    // Stores the player's name.
    void UpdatePlayerName(const std::string& newName);
    // The stored player name, or "Player" when none or an empty one is stored.
    std::string GetPlayerName() const;

    // The sound switch: on unless the player switched it off.
    bool soundOn() const { return _soundOn; }
    // Stores the sound switch.
    void SetSoundOn(bool on);
    // The vibration switch: on unless the player switched it off.
    bool vibrationOn() const { return _vibrationOn; }
    // Stores the vibration switch.
    void SetVibrationOn(bool on);
    // Whether the player has put the how-to-play card away, in this run or an earlier one.
    bool howToPlaySeen() const { return _howToPlaySeen; }
    // Stores that the card has been put away, for good.
    void MarkHowToPlaySeen();

private:
    static constexpr const char* COIN = "coin";
    static constexpr const char* LEVEL = "level";
    static constexpr const char* WIN_COUNT = "win_count";
    static constexpr const char* LOSE_COUNT = "lose_count";
    static constexpr const char* LAUNCH_COUNT = "launch_count";
    static constexpr const char* ACTIVE_SKIN = "active_skin";
    static constexpr const char* PLAYER_NAME = "player_name";
    static constexpr const char* SOUND_ON = "sound_on";
    static constexpr const char* VIBRATION_ON = "vibration_on";
    static constexpr const char* HOW_TO_PLAY_SEEN = "how_to_play_seen";
    // The looks owned: their ids, separated by commas.
    static constexpr const char* SKIN = "skin";
    // Reserved: no operation uses them yet, but no other entry may take these names.
    static constexpr const char* MAX_SKIN = "max_skin";
    static constexpr const char* STRUCTURES = "structures";

    explicit PlayerPreferences(PrefsStore& store);
    void IncreaseLaunchCount();
    void LoadLooks();

    PrefsStore& _prefs;
    int _coins = 0;
    int _selectedSkinIndex = 0;
    int _launchCount = 0;
    std::vector<bool> _owned;  // by look index
    int _storedLook = 0;       // the stored worn look, owned or not
    // The settings, read once: the interface asks for them every frame.
    bool _soundOn = true;
    bool _vibrationOn = true;
    bool _howToPlaySeen = false;
};
