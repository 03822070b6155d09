#pragma once

#include <stdexcept>

// The data folder, or a file the program keeps in it, cannot be used: it cannot be created, written or
// opened. The message names the folder or the file and says why.
class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
