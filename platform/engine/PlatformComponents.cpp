#include "platform/engine/PlatformComponents.h"

#include "platform/assets/ComponentRegistry.h"

void RegisterPlatformComponents(ComponentRegistry&) {}
