#pragma once

class ComponentRegistry;

// Registers every component type of the game (and of the engine layer) under the name templates use.
void RegisterGameComponents(ComponentRegistry& registry);
