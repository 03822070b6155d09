#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// One engine's debug log: one message per call. The latest messages are kept in memory, so tests can read
// what was logged, and each is echoed to standard error while echoing is switched on. The log keeps at
// most `capacity` messages: the oldest give way and are counted, so a long run's log stays the same size.
class DebugLog {
public:
    static constexpr std::size_t defaultCapacity = 4096;

    explicit DebugLog(std::size_t capacity = defaultCapacity);

    // Records one message.
    void Log(std::string message);
    // The messages kept since the last Clear, oldest first.
    std::vector<std::string> Messages() const;
    // How many messages gave way to later ones since the last Clear.
    std::size_t dropped() const { return _dropped; }
    // Forgets the recorded messages and the count of those that gave way.
    void Clear();
    // Switches the echo of each new message to standard error on or off (off at start).
    void SetEcho(bool echo) { _echo = echo; }

private:
    std::size_t _capacity;
    std::deque<std::string> _messages;
    std::size_t _dropped = 0;
    bool _echo = false;
};
