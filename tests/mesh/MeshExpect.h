#pragma once

#include <gtest/gtest.h>

#include "mesh/MeshX.h"

// Whether two meshes agree in every field, floats compared bit for bit.
testing::AssertionResult SameMesh(const Kelda::MeshX& a, const Kelda::MeshX& b);
