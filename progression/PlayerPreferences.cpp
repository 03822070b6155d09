#include "progression/PlayerPreferences.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/prefs/MemoryPrefsStore.h"
#include "services/Looks.h"
#include "services/MatchContext.h"

namespace {
// The looks as the store holds them, and what of that the game cannot use.
struct StoredLooks {
    std::vector<bool> owned;  // by look index, the free one always owned
    int worn = 0;             // the stored worn look, owned or not; the free one when none or damaged
    bool ownedDamaged = false;
    bool wornDamaged = false;
};

StoredLooks ReadLooks(const PrefsStore& store, const char* ownedKey, const char* wornKey) {
    StoredLooks read;
    int count = static_cast<int>(Looks().size());
    read.owned.assign(static_cast<std::size_t>(count), false);
    read.owned[0] = true;
    // A value of the other kind reads as empty text; the store has set it aside already.
    std::string list = store.GetString(ownedKey, "");
    read.ownedDamaged = list.empty() && store.HasKey(ownedKey);
    for (std::size_t start = 0; !list.empty() && start <= list.size();) {
        std::size_t comma = std::min(list.find(',', start), list.size());
        int look = LookIndex(std::string_view(list).substr(start, comma - start));
        if (look < 0)
            read.ownedDamaged = true;
        else
            read.owned[static_cast<std::size_t>(look)] = true;
        start = comma + 1;
    }
    // Missing, it is the free look; a value of the other kind reads as -1, as no look.
    int worn = store.GetInt(wornKey, -1);
    read.wornDamaged = store.HasKey(wornKey) && (worn < 0 || worn >= count);
    read.worn = worn < 0 || worn >= count ? 0 : worn;
    return read;
}

std::string OwnedList(const std::vector<bool>& owned) {
    std::string list;
    for (std::size_t i = 0; i < owned.size(); ++i) {
        if (owned[i])
            list += (list.empty() ? "" : ",") + std::string(Looks()[i].id);
    }
    return list;
}

// The game's store and instance, in that order, so the instance goes first.
struct PreferencesSlot {
    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<PlayerPreferences> instance;
};
}  // namespace

PlayerPreferences& PlayerPreferences::Of(MatchContext& context) {
    auto& slot = context.Part<PreferencesSlot>();
    if (!slot.instance) {
        if (!slot.store)
            slot.store = std::make_unique<MemoryPrefsStore>();
        // The constructor is private, so std::make_unique could not call it; the reset takes
        // ownership at once.
        slot.instance.reset(new PlayerPreferences(*slot.store));
    }
    return *slot.instance;
}

PlayerPreferences& PlayerPreferences::Of(Engine& engine) {
    return Of(MatchContext::Of(engine));
}

void PlayerPreferences::UseStore(MatchContext& context, std::unique_ptr<PrefsStore> store) {
    auto& slot = context.Part<PreferencesSlot>();
    // The instance holds a reference to its store, so swapping the store now would destroy the
    // object it still reads from.
    if (slot.instance)
        throw std::logic_error("PlayerPreferences::UseStore: the preferences are already in use");
    if (!store)
        throw std::invalid_argument("PlayerPreferences::UseStore: no store given");
    // A second choice made before the first request simply replaces the earlier one.
    slot.store = std::move(store);
}

void PlayerPreferences::UseStore(Engine& engine, std::unique_ptr<PrefsStore> store) {
    UseStore(MatchContext::Of(engine), std::move(store));
}

PlayerPreferences::PlayerPreferences(PrefsStore& store) : _prefs(store) {
    _coins = GetCoins();
    // Any stored value but 0 reads as on, so only a deliberate switch turns a setting off.
    _soundOn = _prefs.GetInt(SOUND_ON, 1) != 0;
    _vibrationOn = _prefs.GetInt(VIBRATION_ON, 1) != 0;
    _howToPlaySeen = _prefs.GetInt(HOW_TO_PLAY_SEEN, 0) != 0;
    LoadLooks();
    IncreaseLaunchCount();
}

void PlayerPreferences::LoadLooks() {
    StoredLooks read = ReadLooks(_prefs, SKIN, ACTIVE_SKIN);
    if (read.ownedDamaged || read.wornDamaged) {
        // Replaced by what the game can use, once copied aside; read again inside the transaction, as
        // another run may have bought a look or mended the value since.
        _prefs.Transact([&](PrefsStore& stored) {
            read = ReadLooks(stored, SKIN, ACTIVE_SKIN);
            if (read.ownedDamaged) {
                stored.SetAside(SKIN);
                stored.SetString(SKIN, OwnedList(read.owned));
            }
            if (read.wornDamaged) {
                stored.SetAside(ACTIVE_SKIN);
                stored.SetInt(ACTIVE_SKIN, 0);
            }
            return read.ownedDamaged || read.wornDamaged;
        });
    }
    _owned = read.owned;
    _storedLook = read.worn;
}

int PlayerPreferences::WornLook() const {
    return OwnsLook(_storedLook) ? _storedLook : 0;
}

bool PlayerPreferences::OwnsLook(int look) const {
    return look >= 0 && look < static_cast<int>(_owned.size()) && _owned[static_cast<std::size_t>(look)];
}

PlayerPreferences::Purchase PlayerPreferences::BuyLook(int look) {
    if (look < 0 || look >= static_cast<int>(Looks().size()))
        throw std::out_of_range("PlayerPreferences::BuyLook: no look has index " + std::to_string(look));
    int price = Looks()[static_cast<std::size_t>(look)].price;
    Purchase outcome = Purchase::Refused;
    StoredLooks read;
    int coins = _coins;
    bool kept = _prefs.Transact([&](PrefsStore& stored) {
        // What is stored now, not this run's copy: another run may have spent or earned since.
        read = ReadLooks(stored, SKIN, ACTIVE_SKIN);
        coins = stored.GetInt(COIN, 0);
        if (read.owned[static_cast<std::size_t>(look)]) {
            outcome = Purchase::Owned;
            return false;
        }
        if (coins < price) {
            outcome = Purchase::TooDear;
            return false;
        }
        read.owned[static_cast<std::size_t>(look)] = true;
        coins -= price;
        stored.SetInt(COIN, coins);
        stored.SetString(SKIN, OwnedList(read.owned));
        stored.SetInt(ACTIVE_SKIN, look);
        outcome = Purchase::Bought;
        return true;
    });
    if (outcome == Purchase::Bought && !kept)
        return Purchase::Refused;
    if (outcome == Purchase::Refused)
        return outcome;
    _coins = coins;
    _owned = read.owned;
    if (outcome == Purchase::Bought) {
        _storedLook = look;
        _selectedSkinIndex = look;
    }
    return outcome;
}

bool PlayerPreferences::WearLook(int look) {
    if (!OwnsLook(look))
        return false;
    UpdateActiveSkin(look);
    return true;
}

void PlayerPreferences::GiveLook(int look) {
    if (look < 0 || look >= static_cast<int>(Looks().size()))
        throw std::out_of_range("PlayerPreferences::GiveLook: no look has index " + std::to_string(look));
    StoredLooks read;
    _prefs.Transact([&](PrefsStore& stored) {
        read = ReadLooks(stored, SKIN, ACTIVE_SKIN);
        read.owned[static_cast<std::size_t>(look)] = true;
        stored.SetString(SKIN, OwnedList(read.owned));
        stored.SetInt(ACTIVE_SKIN, look);
        return true;
    });
    _owned = read.owned;
    _storedLook = look;
    _selectedSkinIndex = look;
}

void PlayerPreferences::IncreaseLaunchCount() {
    _launchCount = _prefs.AddInt(LAUNCH_COUNT, 1);
}

int PlayerPreferences::GetCoins() const {
    return _prefs.GetInt(COIN, 0);
}

void PlayerPreferences::UpdateCoins(int count) {
    // Overwrites the total, whereas GainCoins adds to whatever is stored. The field follows the
    // store, so a write that throws leaves the old value in it.
    _prefs.SetInt(COIN, count);
    _coins = count;
}

void PlayerPreferences::GainCoins(int count) {
    // Added to the stored total, not to this run's copy of it: another run on the same data folder may
    // have credited coins since.
    _coins = _prefs.AddInt(COIN, count);
}

int PlayerPreferences::GetLevel() const {
    // Levels start at 1; a smaller stored number (an edited file) would map onto no level template.
    int level = _prefs.GetInt(LEVEL, 1);
    return std::clamp(level, 1, maxLevel);
}

void PlayerPreferences::IncreaseLevel() {
    // GetLevel has already clamped the number, so a stored 0 counts as 1 and becomes 2. At
    // maxLevel the sum is cut back and the level stays where it is.
    _prefs.SetInt(LEVEL, std::min(GetLevel() + 1, maxLevel));
}

int PlayerPreferences::GetWinCount() const {
    return _prefs.GetInt(WIN_COUNT, 0);
}

void PlayerPreferences::IncreaseWinCount() {
    _prefs.AddInt(WIN_COUNT, 1);
}

int PlayerPreferences::GetLoseCount() const {
    return _prefs.GetInt(LOSE_COUNT, 0);
}

void PlayerPreferences::IncreaseLoseCount() {
    _prefs.AddInt(LOSE_COUNT, 1);
}

void PlayerPreferences::UpdateActiveSkin(int index) {
    _prefs.SetInt(ACTIVE_SKIN, index);
    _selectedSkinIndex = index;
    _storedLook = index;
}

void PlayerPreferences::UpdatePlayerName(const std::string& newName) {
    _prefs.SetString(PLAYER_NAME, newName);
}

std::string PlayerPreferences::GetPlayerName() const {
    std::string name = _prefs.GetString(PLAYER_NAME, "");
    return name.empty() ? "Player" : name;
}

void PlayerPreferences::SetSoundOn(bool on) {
    _prefs.SetInt(SOUND_ON, on ? 1 : 0);
    _soundOn = on;
}

void PlayerPreferences::SetVibrationOn(bool on) {
    _prefs.SetInt(VIBRATION_ON, on ? 1 : 0);
    _vibrationOn = on;
}

void PlayerPreferences::MarkHowToPlaySeen() {
    _prefs.SetInt(HOW_TO_PLAY_SEEN, 1);
    _howToPlaySeen = true;
}
