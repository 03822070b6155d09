#include "mesh/Edge.h"

namespace Kelda {

const Edge Edge::Invalid{Face{0, 0}, -1};

}  // namespace Kelda
