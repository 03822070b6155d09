#include "platform/prefs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/prefs/DataFolderError.h"

namespace {
// An environment variable, or empty when it is unset.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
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
