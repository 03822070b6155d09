/*
 * Registers first, because loading creates the scene's components from their registered type
 * names.
 */
#include "core/Boot.h"

#include "core/GameComponents.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"

void LoadMainScene(Engine& engine) {
    RegisterGameComponents(engine.registry);
    engine.scene.Load(*engine.assets.LoadScene("Main"));
}
