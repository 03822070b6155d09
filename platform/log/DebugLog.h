#pragma once

#include <string>
#include <vector>

// The engine's debug log: one message per call. Every message is kept in memory, so tests can read
// what was logged, and is echoed to standard error only while echoing is switched on.
class DebugLog {
public:
    // Records one message.
    static void Log(std::string message);
    // Every message recorded since the last Clear, oldest first.
    static const std::vector<std::string>& Messages();
    // Forgets the recorded messages.
    static void Clear();
    // Switches the echo of each new message to standard error on or off (off at start).
    static void SetEcho(bool echo);

private:
    static std::vector<std::string>& Store();
    static bool& Echo();
};
