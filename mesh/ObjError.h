#pragma once

#include <stdexcept>
#include <string>

namespace Kelda {

// A fault in an OBJ file, naming the file and the line (0 when no line is to blame).
class ObjError : public std::runtime_error {
public:
    // An error about line `line` of `file`.
    ObjError(const std::string& file, size_t line, const std::string& message);

    const std::string& File() const { return _file; }
    size_t Line() const { return _line; }

private:
    std::string _file;
    size_t _line;
};

}  // namespace Kelda
