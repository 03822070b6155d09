#include "progression/PlayerPreferences.h"

#include <algorithm>
#include <stdexcept>

#include "platform/prefs/MemoryPrefsStore.h"
#include "services/MatchContext.h"

namespace {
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
        slot.instance.reset(new PlayerPreferences(*slot.store));
    }
    return *slot.instance;
}

PlayerPreferences& PlayerPreferences::Of(Engine& engine) {
    return Of(MatchContext::Of(engine));
}

void PlayerPreferences::UseStore(MatchContext& context, std::unique_ptr<PrefsStore> store) {
    auto& slot = context.Part<PreferencesSlot>();
    if (slot.instance)
        throw std::logic_error("PlayerPreferences::UseStore: the preferences are already in use");
    if (!store)
        throw std::invalid_argument("PlayerPreferences::UseStore: no store given");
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
    IncreaseLaunchCount();
}

void PlayerPreferences::IncreaseLaunchCount() {
    _launchCount = _prefs.AddInt(LAUNCH_COUNT, 1);
}

int PlayerPreferences::GetCoins() const {
    return _prefs.GetInt(COIN, 0);
}

void PlayerPreferences::UpdateCoins(int count) {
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
