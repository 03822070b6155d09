#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

// Persistent key-value preferences: integers and strings by key, kept across runs. A value read as the
// wrong kind (a string asked for as an integer, or the reverse) reads as the default, the same as a
// missing key, so a hand-edited store can never feed the game a value of the wrong kind.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // The integer stored under `key`, or `defaultValue` when there is none.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    // Stores an integer under `key`, replacing whatever was there; it is kept once the call returns.
    virtual void SetInt(std::string_view key, int value) = 0;
    // The string stored under `key`, or `defaultValue` when there is none.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    // Stores a string under `key`, replacing whatever was there; it is kept once the call returns.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Whether anything, of either kind, is stored under `key`.
    virtual bool HasKey(std::string_view key) const = 0;
    // Adds `delta` to the integer under `key` (`defaultValue` when there is none), stopping at the ends of
    // the integer range, and returns the sum. A store that other programs share does it in one step, so
    // that no addition made elsewhere in between is lost.
    virtual int AddInt(std::string_view key, int delta, int defaultValue = 0) {
        int sum = SaturatingAdd(GetInt(key, defaultValue), delta);
        SetInt(key, sum);
        return sum;
    }
    // Runs `change` over a view of the store whose writes are held back, then keeps every write it made at
    // once when it returns true: a program sharing the store sees all of them or none, and so does the store
    // after a crash. Returns whether the writes were kept; when `change` declines, or the store refuses the
    // writes, nothing is changed.
    virtual bool Transact(const std::function<bool(PrefsStore&)>& change);
    // Says once that the value under `key` is one the game cannot use, and copies it to where the store
    // keeps damaged values, so that the write that replaces it loses nothing. A store in memory keeps no
    // copy.
    virtual void SetAside(std::string_view) {}
    // Tries once more to keep every write the store refused during the run (a full disk); returns false,
    // after saying plainly on standard error what is lost, when some of them could still not be kept.
    virtual bool SaveBeforeExit() { return true; }

protected:
    static int SaturatingAdd(int a, int b) {
        long long sum = static_cast<long long>(a) + b;
        return static_cast<int>(
            std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
};
