#include "mesh/ObjError.h"

namespace Kelda {

namespace {

std::string Where(const std::string& file, size_t line) {
    return line == 0 ? file : file + ":" + std::to_string(line);
}

}  // namespace

ObjError::ObjError(const std::string& file, size_t line, const std::string& message)
    : std::runtime_error(Where(file, line) + ": " + message), _file(file), _line(line) {}

}  // namespace Kelda
