#include "progression/PlayerPreferences.h"

#include <limits>
#include <stdexcept>

#include "platform/prefs/MemoryPrefsStore.h"

namespace {
// Stored numbers come from a file the player can edit; a sum that would leave the integer range stops at
// its end instead of wrapping round to a negative count.
int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
}  // namespace

PlayerPreferences& PlayerPreferences::Instance() {
    if (!_instance) {
        if (!_store)
            _store = std::make_unique<MemoryPrefsStore>();
        _instance.reset(new PlayerPreferences(*_store));
    }
    return *_instance;
}

void PlayerPreferences::UseStore(std::unique_ptr<PrefsStore> store) {
    if (_instance)
        throw std::logic_error("PlayerPreferences::UseStore: the preferences are already in use");
    if (!store)
        throw std::invalid_argument("PlayerPreferences::UseStore: no store given");
    _store = std::move(store);
}

void PlayerPreferences::ResetForTests() {
    _instance.reset();
    _store.reset();
}

PlayerPreferences::PlayerPreferences(PrefsStore& store) : _prefs(store) {
    _coins = GetCoins();
    IncreaseLaunchCount();
}

void PlayerPreferences::IncreaseLaunchCount() {
    _launchCount = SaturatingAdd(_prefs.GetInt(LAUNCH_COUNT, 0), 1);
    _prefs.SetInt(LAUNCH_COUNT, _launchCount);
}

int PlayerPreferences::GetCoins() const {
    return _prefs.GetInt(COIN, 0);
}

void PlayerPreferences::UpdateCoins(int count) {
    _prefs.SetInt(COIN, count);
    _coins = count;
}

void PlayerPreferences::GainCoins(int count) {
    UpdateCoins(SaturatingAdd(_coins, count));
}

int PlayerPreferences::GetLevel() const {
    // Levels start at 1; a smaller stored number (an edited file) would map onto no level template.
    int level = _prefs.GetInt(LEVEL, 1);
    return level < 1 ? 1 : level;
}

void PlayerPreferences::IncreaseLevel() {
    _prefs.SetInt(LEVEL, SaturatingAdd(GetLevel(), 1));
}

int PlayerPreferences::GetWinCount() const {
    return _prefs.GetInt(WIN_COUNT, 0);
}

void PlayerPreferences::IncreaseWinCount() {
    _prefs.SetInt(WIN_COUNT, SaturatingAdd(GetWinCount(), 1));
}

int PlayerPreferences::GetLoseCount() const {
    return _prefs.GetInt(LOSE_COUNT, 0);
}

void PlayerPreferences::IncreaseLoseCount() {
    _prefs.SetInt(LOSE_COUNT, SaturatingAdd(GetLoseCount(), 1));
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
