#include "platform/prefs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/prefs/DataFolderError.h"

namespace {
// An environment variable, or empty when it is unset.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool Exists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

// Now as YYYYMMDDTHHMMSSZ.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}
}  // namespace

std::filesystem::path DataFolder::DefaultLocation() {
    // A relative XDG_DATA_HOME is invalid by the convention that defines it, and would follow the current
    // folder around, so it is ignored like an unset one.
    std::filesystem::path xdg = Environment("XDG_DATA_HOME");
    if (xdg.is_absolute())
        return xdg / "bombtag";
    std::filesystem::path home = Environment("HOME");
    if (home.empty()) {
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
            home = user->pw_dir;
    }
    if (home.empty())
        throw DataFolderError("cannot find a data folder: neither XDG_DATA_HOME nor a home folder is known");
    return home / ".local" / "share" / "bombtag";
}

DataFolder::DataFolder(std::filesystem::path location) : _location(std::move(location)) {}

const std::filesystem::path& DataFolder::Use() {
    if (_ready)
        return _location;
    if (_location.empty())
        throw DataFolderError("no data folder given");
    std::error_code error;
    std::filesystem::create_directories(_location, error);
    if (error)
        throw DataFolderError("cannot create the data folder " + _location.string() + ": " + error.message());
    if (!std::filesystem::is_directory(_location))
        throw DataFolderError("the data folder " + _location.string() + " exists but is not a folder");
    // A folder can exist and still refuse new files (permissions, a read-only mount); finding out now
    // gives one clear message instead of a failure in the middle of a game.
    std::string probe = (_location / ".write-check-XXXXXX").string();
    int fd = mkstemp(probe.data());
    if (fd < 0)
        throw DataFolderError("cannot write in the data folder " + _location.string() + ": " +
                              std::strerror(errno));
    close(fd);
    unlink(probe.c_str());
    _ready = true;
    return _location;
}

std::filesystem::path DataFolder::File(std::string_view name) {
    return Use() / name;
}

std::string DataFolder::OddKind(const std::filesystem::path& file) {
    using Type = std::filesystem::file_type;
    std::error_code error;
    switch (std::filesystem::symlink_status(file, error).type()) {
        case Type::not_found:
        case Type::none:
        case Type::regular:
            return "";
        case Type::directory:
            return "a folder";
        case Type::symlink:
            return "a symbolic link";
        case Type::fifo:
            return "a FIFO";
        case Type::socket:
            return "a socket";
        case Type::block:
        case Type::character:
            return "a device";
        default:
            return "not a regular file";
    }
}

std::filesystem::path DataFolder::AsideName(const std::filesystem::path& file,
                                            std::initializer_list<const char*> companions) {
    std::filesystem::path base = WithSuffix(file, ".damaged-" + UtcStamp());
    // Two damaged files within one second must not land on the same name: rename would replace the first.
    auto taken = [&](const std::filesystem::path& target) {
        if (Exists(target))
            return true;
        for (const char* suffix : companions) {
            if (Exists(WithSuffix(target, suffix)))
                return true;
        }
        return false;
    };
    std::filesystem::path target = base;
    for (int n = 2; taken(target); ++n)
        target = WithSuffix(base, "-" + std::to_string(n));
    return target;
}
