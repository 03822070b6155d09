/*
 * Keeps messages in one process-wide list, echoing each to standard error when that is on.
 */
#include "platform/log/DebugLog.h"

#include <cstdio>

void DebugLog::Log(std::string message) {
    if (Echo()) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    // Moved last, as the echo still reads it.
    Store().push_back(std::move(message));
}

const std::vector<std::string>& DebugLog::Messages() {
    return Store();
}

void DebugLog::Clear() {
    Store().clear();
}

void DebugLog::SetEcho(bool echo) {
    Echo() = echo;
}

// Built on first use, so static initialisers may log.
std::vector<std::string>& DebugLog::Store() {
    static std::vector<std::string> messages;
    return messages;
}

bool& DebugLog::Echo() {
    static bool echo = false;
    return echo;
}
