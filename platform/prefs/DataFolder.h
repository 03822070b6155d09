#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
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

    // What stands at `file` when it is neither missing nor a regular file ("a FIFO", "a folder", "a
    // symbolic link", ...), links not followed; empty otherwise.
    static std::string OddKind(const std::filesystem::path& file);
    // A free name to move `file` aside to, <file>.damaged-<UTC time>[-N], that neither names an existing
    // file nor one with any of the `companions` suffixes.
    static std::filesystem::path AsideName(const std::filesystem::path& file,
                                           std::initializer_list<const char*> companions = {});

private:
    std::filesystem::path _location;
    bool _ready = false;
};
