#pragma once

class ComponentRegistry;

// Registers the engine layer's own component types (colliders, bodies, renderers, ...).
void RegisterPlatformComponents(ComponentRegistry& registry);
