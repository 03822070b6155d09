#pragma once

class Engine;

// Registers the game's component types and loads the main scene, whose creation steps run at once.
void LoadMainScene(Engine& engine);
