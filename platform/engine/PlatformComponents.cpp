#include "platform/engine/PlatformComponents.h"

#include "platform/anim/AnimationController.h"
#include "platform/assets/ComponentRegistry.h"

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<AnimationController>("AnimationController");
}
