#pragma once

#include <optional>
#include <string>
#include <string_view>

// The browser page's local storage: text values by key, kept across reloads and after the tab is
// closed. Browsers may refuse it (private modes, blocked site data) or run out of room; then reads find
// nothing and writes say they failed, and the caller decides what the player is told.
namespace WebStorage {
// The value stored under `key`, or nothing when there is none or the storage cannot be read.
std::optional<std::string> Get(std::string_view key);
// Stores `value` under `key`; false when the browser refused or had no room.
bool Set(std::string_view key, std::string_view value);
// Removes whatever is stored under `key`, to make room for what matters more.
void Remove(std::string_view key);
}  // namespace WebStorage
