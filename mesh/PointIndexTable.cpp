/*
 * Looks a key up once and turns a missing one into an exception that names the key.
 */
#include "mesh/PointIndexTable.h"

#include <stdexcept>
#include <string>

namespace Kelda {

int32_t PointIndexTable::At(uint32_t key) const {
    auto found = _indices.find(key);
    if (found == _indices.end()) {
        throw std::out_of_range("PointIndexTable::At: no point stored under key " + std::to_string(key));
    }
    return found->second;
}

}  // namespace Kelda
