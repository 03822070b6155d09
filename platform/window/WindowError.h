#pragma once

#include <stdexcept>

// The window cannot be opened: no display, no OpenGL 3.3, or a failed context. The message says why.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
