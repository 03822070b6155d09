#include "platform/prefs/PrefsStore.h"

#include "platform/prefs/StagedPrefs.h"

bool PrefsStore::Transact(const std::function<bool(PrefsStore&)>& change) {
    // A store only this program sees needs no more than its writes made one after another.
    StagedPrefs staged(*this);
    if (!change(staged))
        return false;
    for (const auto& [key, value] : staged.writes()) {
        if (const int* number = std::get_if<int>(&value))
            SetInt(key, *number);
        else
            SetString(key, std::get<std::string>(value));
    }
    return true;
}
