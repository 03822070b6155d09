#pragma once

#include <filesystem>
#include <ostream>

// Loads every template the game relies on and checks the layout the match expects of it: the player's
// "RagdollDummy" with its components, a "BombPlace" under every character rig, one "NavMesh" per level,
// each bot under a root of its own. Then starts the game itself headless over the assets, so that every
// template it loads at start is checked too. Prints each problem with its file and object; returns the
// exit code (0 when all is well, 1 otherwise).
int ValidateAssets(const std::filesystem::path& assetsRoot, std::ostream& out);
