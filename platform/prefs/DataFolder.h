#pragma once

#include <filesystem>
#include <string_view>

// The folder that holds what a run keeps for the next one (preferences, analytics). By default it is
// $XDG_DATA_HOME/bombtag, or ~/.local/share/bombtag when that variable is unset; any other folder can be
// chosen instead. Nothing touches the disk until the folder is first used; it is then created with its
// parents and checked to be writable.
class DataFolder {
public:
    // The default folder from the environment; throws DataFolderError when neither XDG_DATA_HOME nor a
    // home folder is known.
    static std::filesystem::path DefaultLocation();

    explicit DataFolder(std::filesystem::path location = DefaultLocation());

    const std::filesystem::path& location() const { return _location; }

    // The folder, created on the first call; throws DataFolderError naming it when it cannot be created
    // or written.
    const std::filesystem::path& Use();
    // A file of that name inside the folder (the folder is made ready first, as by Use).
    std::filesystem::path File(std::string_view name);

private:
    std::filesystem::path _location;
    bool _ready = false;
};
